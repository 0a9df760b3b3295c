// ZOVStylemanagerClass.ConfigureImages and ConfigureImage: the images windows.
#include <string>

#include "platform/core/call_trace.h"
#include "restyle/restyle_class.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager {

void ZOVStylemanagerClass::ConfigureImages(restyle::ZOVRestyleClass& /*restyle*/,
                                           platform::ui::FieldId control, uint8_t all_types) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureImages " + std::to_string(control) + " " +
                      std::to_string(all_types));
}

void ZOVStylemanagerClass::ConfigureImage(restyle::ZOVRestyleClass& /*restyle*/, uint8_t action,
                                          platform::Queue<restyle::ImageQueueRecord>& /*images*/) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureImage " + std::to_string(action));
}

}  // namespace stylemanager
