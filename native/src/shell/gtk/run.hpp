#pragma once
// Process start: guard, plugins, managed state, context thread, window, tray, event loop.
namespace varn::gtk {

// Returns only for a start-up failure (exit code 101); every other end leaves the
// process from inside the event loop.
int run(int argc, char** argv);

}  // namespace varn::gtk
