// ZOVStylemanagerClass.ConfigureControlTypes: the control types and properties window.
#include "platform/core/call_trace.h"
#include "restyle/restyle_class.h"
#include "stylemanager/stylemanager_class.h"

namespace stylemanager {

void ZOVStylemanagerClass::ConfigureControlTypes(restyle::ZOVRestyleClass& /*restyle*/) {
  platform::TraceCall("ZOVStylemanagerClass.ConfigureControlTypes");
}

}  // namespace stylemanager
