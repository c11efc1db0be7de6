#pragma once
#include "cli/command.hpp"

namespace qm::cmd {
// qm publish: the app's market item, one package per architecture through object storage, optional review.
cli::Exit publish(cli::Factory& f, const cli::Args& args);
}  // namespace qm::cmd
