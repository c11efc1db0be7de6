#pragma once
// The configured fs and opener scopes, with the user's folders filled in.
#include "core/scopes/fs_scope.hpp"
#include "core/scopes/url_scope.hpp"
#include "webhost/app.hpp"

namespace webhost::plugins {

pollux::scopes::FsScope fs_scope_of(const App& app);
pollux::scopes::UrlScope url_scope_of(const App& app);

}  // namespace webhost::plugins
