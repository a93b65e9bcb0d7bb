#include "shell/gtk/updater.hpp"

namespace varn::gtk {

void updater_check(Reply reply) {
  reply(Error{"Command plugin:updater|check is not supported by this shell"});
}

void updater_download_and_install(JSCValue*, Reply reply) {
  reply(Error{"Command plugin:updater|download_and_install is not supported by this shell"});
}

}  // namespace varn::gtk
