#pragma once
// The updater plugin: feed check, signed download, installation by replacement.
#include "shell/gtk/app.hpp"

namespace varn::gtk {

// At start: the temporary files an install cut short left beside the executable.
void updater_remove_leftovers();

void updater_check(Reply reply);
void updater_download_and_install(JSCValue* args, Reply reply);

}  // namespace varn::gtk
