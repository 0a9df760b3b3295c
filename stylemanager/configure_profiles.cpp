// ZOVStylemanagerClass.ConfigureProfiles: the profiles window.
#include "platform/core/call_trace.h"
#include "restyle/restyle_class.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager {

void ZOVStylemanagerClass::ConfigureProfiles(restyle::ZOVRestyleClass& /*restyle*/) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureProfiles");
}

}  // namespace stylemanager
