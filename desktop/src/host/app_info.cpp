/*
 * Supplies the fixed name and version that app_info returns.
 */
#include "host/app_info.hpp"

namespace pollux::host {

AppInfo app_info() { return {"Pilot Deck", "0.1.1"}; }

}  // namespace pollux::host
