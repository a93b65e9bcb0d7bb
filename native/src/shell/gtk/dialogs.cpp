// Native file and message dialogs. Never modal loops: each call is answered from the
// dialog's response signal, so the window keeps running while a dialog is open.
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

// Shows GTK file choosers and message boxes for the page and turns the user's choice into JSON
// text for the reply. Each Shell method builds its dialog from the page's options, puts the reply
// in a heap-allocated struct, connects that to the response signal and returns at once. The
// response handler then answers, deletes the struct and releases the dialog. A chosen save path
// also goes into the registry that the struct points to.
struct Pending {
  Reply reply;
  platform::SaveDialogRegistry* saved = nullptr;  // a save dialog remembers its path there
};

struct PendingMessage {
  Reply reply;
  bool confirm = false;
};

// The page runs JSON.parse on every answer, so a path must be quoted: /tmp/a becomes "/tmp/a" with
// its quotes, while a null path becomes the bare word null.
std::string path_answer(const char* path) { return path ? json_quote(path) : std::string("null"); }

#ifdef VARN_TEST_BUILD
// Test builds answer from the environment when it names an answer (empty = cancelled).
bool answered_from_env(const char* var, const Reply& reply, platform::SaveDialogRegistry* saved) {
  const char* value = g_getenv(var);
  if (!value) return false;
  // An empty value stands for a cancelled dialog, so it must not enter the registry.
  if (saved && *value) saved->remember(value);
  reply(*value ? path_answer(value) : std::string("null"));
  return true;
}
#else
bool answered_from_env(const char*, const Reply&, platform::SaveDialogRegistry*) { return false; }
#endif

// Only ACCEPT yields a path; cancelling or closing the dialog leaves the answer at null. This
// handler owns both the Pending and the dialog reference and gives up both, so it must run once
// per dialog.
void on_file_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* pending = static_cast<Pending*>(data);
  std::string answer = "null";
  if (response == GTK_RESPONSE_ACCEPT) {
    gchar* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    // Recorded before the reply goes out, so a command the page sends on receiving the path
    // already finds it registered.
    if (path && pending->saved) pending->saved->remember(path);
    answer = path_answer(path);
    g_free(path);
  }
  pending->reply(answer);
  delete pending;
  g_object_unref(dialog);
}

// An existing directory becomes the start folder. For a save, /home/a/report.txt opens /home/a
// with report.txt filled in, and a bare report.txt sets only the name, since its dirname is just
// ".". An open dialog ignores a path that is not a directory.
void apply_default_path(GtkFileChooser* chooser, const std::string& path, bool save) {
  if (path.empty()) return;
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
  } else if (save) {
    gchar* dir = g_path_get_dirname(path.c_str());
    gchar* base = g_path_get_basename(path.c_str());
    if (g_path_is_absolute(path.c_str())) gtk_file_chooser_set_current_folder(chooser, dir);
    gtk_file_chooser_set_current_name(chooser, base);
    g_free(dir);
    g_free(base);
  }
}

// Expects filters as [{name, extensions}]: the extensions png and jpg give the patterns *.png and
// *.jpg. Every property read returns a new reference, which is released in the same pass.
void add_filters(GtkFileChooser* chooser, JSCValue* options) {
  if (!js_has(options, "filters")) return;
  JSCValue* filters = jsc_value_object_get_property(options, "filters");
  if (jsc_value_is_array(filters)) {
    JSCValue* length = jsc_value_object_get_property(filters, "length");
    const int n = jsc_value_to_int32(length);
    g_object_unref(length);
    for (int i = 0; i < n; ++i) {
      JSCValue* f = jsc_value_object_get_property_at_index(filters, static_cast<guint>(i));
      GtkFileFilter* filter = gtk_file_filter_new();
      gtk_file_filter_set_name(filter, js_string(f, "name").c_str());
      if (js_has(f, "extensions")) {
        JSCValue* exts = jsc_value_object_get_property(f, "extensions");
        JSCValue* len = jsc_value_object_get_property(exts, "length");
        // A value that is not an array counts as zero extensions, so its length is never
        // converted.
        const int m = jsc_value_is_array(exts) ? jsc_value_to_int32(len) : 0;
        for (int j = 0; j < m; ++j) {
          JSCValue* e = jsc_value_object_get_property_at_index(exts, static_cast<guint>(j));
          char* ext = jsc_value_to_string(e);
          gtk_file_filter_add_pattern(filter, (std::string("*.") + ext).c_str());
          g_free(ext);
          g_object_unref(e);
        }
        g_object_unref(len);
        g_object_unref(exts);
      }
      // The chooser takes over the new filter's floating reference, so there is no unref for it
      // here.
      gtk_file_chooser_add_filter(chooser, filter);
      g_object_unref(f);
    }
  }
  g_object_unref(filters);
}

// Follows script truthiness: a missing, null or undefined key is false, 0 is false, and any
// non-empty string is true, even "false".
bool js_bool(JSCValue* object, const char* key) {
  if (!js_has(object, key)) return false;
  JSCValue* v = jsc_value_object_get_property(object, key);
  bool out = jsc_value_to_boolean(v);
  g_object_unref(v);
  return out;
}

}  // namespace

GtkWindow* Shell::parent() const { return window_ ? GTK_WINDOW(window_) : nullptr; }

void Shell::dialog_open(JSCValue* options, Reply reply) {
  if (answered_from_env("VARN_TEST_DIALOG_OPEN", reply, nullptr)) return;
  const bool directory = js_bool(options, "directory");
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
      js_string(options, "title").c_str(), parent(),
      directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr, nullptr);
  apply_default_path(GTK_FILE_CHOOSER(dialog), js_string(options, "defaultPath"), false);
  add_filters(GTK_FILE_CHOOSER(dialog), options);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The reference from gtk_file_chooser_native_new keeps the dialog alive after this method
  // returns; on_file_response drops it. The null registry means that opened paths are not
  // remembered.
  g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), (new Pending{std::move(reply), nullptr}));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void Shell::dialog_save(JSCValue* options, Reply reply) {
  if (answered_from_env("VARN_TEST_DIALOG_SAVE", reply, &saved_)) return;
  GtkFileChooserNative* dialog = gtk_file_chooser_native_new(js_string(options, "title").c_str(), parent(),
                                                             GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
  gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dialog), TRUE);
  apply_default_path(GTK_FILE_CHOOSER(dialog), js_string(options, "defaultPath"), true);
  add_filters(GTK_FILE_CHOOSER(dialog), options);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // The dialog keeps a raw pointer to saved_, so the Shell must outlive every open save dialog.
  g_signal_connect(dialog, "response", G_CALLBACK(on_file_response), (new Pending{std::move(reply), &saved_}));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void Shell::dialog_message(JSCValue* args, Reply reply, bool confirm) {
#ifdef VARN_TEST_BUILD
  if (const char* value = g_getenv("VARN_TEST_DIALOG_CONFIRM")) {
    reply(confirm ? std::string(g_strcmp0(value, "true") == 0 ? "true" : "false") : std::string("null"));
    return;
  }
#endif
  const std::string kind = js_string(args, "kind");
  // An explicit kind wins over confirm: a confirmation of kind "warning" shows the warning type
  // but still has OK and Cancel.
  GtkMessageType type = kind == "error" ? GTK_MESSAGE_ERROR
                        : kind == "warning" ? GTK_MESSAGE_WARNING
                        : confirm ? GTK_MESSAGE_QUESTION
                                  : GTK_MESSAGE_INFO;
  // The message is passed as an argument to "%s", so a percent sign in the page's text is not read
  // as a format.
  GtkWidget* dialog = gtk_message_dialog_new(parent(), GTK_DIALOG_DESTROY_WITH_PARENT, type,
                                             confirm ? GTK_BUTTONS_OK_CANCEL : GTK_BUTTONS_OK, "%s",
                                             js_string(args, "message").c_str());
  const std::string title = js_string(args, "title", context_.config.product_name);
  gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                     auto* pending = static_cast<PendingMessage*>(data);
                     // Closing the dialog by its window button sends another response code and so
                     // counts as a no.
                     const bool yes = response == GTK_RESPONSE_OK || response == GTK_RESPONSE_YES;
                     pending->reply(pending->confirm ? std::string(yes ? "true" : "false") : std::string("null"));
                     delete pending;
                     // GTK itself holds the reference to a toplevel window, so it is destroyed
                     // here, not unreferenced like the file choosers.
                     gtk_widget_destroy(GTK_WIDGET(d));
                   }),
                   (new PendingMessage{std::move(reply), confirm}));
  gtk_widget_show(dialog);
}

}  // namespace varn::gtk
