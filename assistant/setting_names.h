// The names of the assistant's settings in AGNTSET, as they are stored (slips included).
#pragma once

#include <string_view>

namespace assistant {

inline constexpr std::string_view kCharacterSetting = "~MSAgent.Character";
inline constexpr std::string_view kSpeakDelaySetting = "SpeakDelay";
inline constexpr std::string_view kSpeakSpeedSetting = "SpeakSpeed";
inline constexpr std::string_view kLanguageSetting = "Language";
inline constexpr std::string_view kInsideDesktopSetting = "AssistentBinnenBureaublad";
inline constexpr std::string_view kSlowDownSetting = "SlowDownMousEvents";
inline constexpr std::string_view kTimeOutSetting = "TimeOutMouseEvent";
inline constexpr std::string_view kTypingSpeedSetting = "TypeSnelheid";
inline constexpr std::string_view kAgentButtonSetting = "UseExtAgentButton";
// Whether the topic chooser shows only its controls.
inline constexpr std::string_view kSeeThroughSetting = "ZoekVensterTransparant";

}  // namespace assistant
