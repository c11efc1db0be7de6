/*
 * Passes control to run_app, which ends the process, so main never returns.
 */
#include "host/run_app.hpp"

int main() { pollux::host::run_app(); }
