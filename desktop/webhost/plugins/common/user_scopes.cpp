#include "common/user_scopes.hpp"

namespace webhost::plugins {

// Built per call: the user's folders may change while the application runs.
pollux::scopes::FsScope fs_scope_of(const App& app) {
  const Scope& scope = app.config().fs_scope;
  return {scope.allow, scope.deny, pollux::scopes::user_folder_variables(pollux::UserEnv::from_process())};
}

pollux::scopes::UrlScope url_scope_of(const App& app) {
  const Scope& scope = app.config().opener_scope;
  return {scope.allow, scope.deny};
}

}  // namespace webhost::plugins
