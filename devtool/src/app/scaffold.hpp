#pragma once
// The files `qm init` and `qm appmgr` write.
#include <string>

namespace qm::app {

std::string appmgrTemplate(const std::string& slug, const std::string& platform);
std::string appJsonTemplate(const std::string& slug, const std::string& name, const std::string& platform);
std::string goModTemplate(const std::string& slug);
std::string mainGoTemplate(const std::string& name);

}  // namespace qm::app
