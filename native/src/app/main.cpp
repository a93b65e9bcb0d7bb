// The process entry: a graphical program that reads no options and hands over to run.
#include <cstdlib>
#include <string>

#include "shell/gtk/run.hpp"

int main(int argc, char** argv) {
  // The application folder lives under APPDATA, which Windows always provides; here it
  // defaults to the user's data folder.
  if (!std::getenv("APPDATA")) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string dir = xdg && *xdg ? xdg : std::string(home ? home : ".") + "/.local/share";
    setenv("APPDATA", dir.c_str(), 1);
  }
  return varn::gtk::run(argc, argv);
}
