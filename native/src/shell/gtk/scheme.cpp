// The asset protocol varn://localhost/: files of the embedded catalogue, from memory.
#include "shell/gtk/app.hpp"
#include "shell/gtk/host.hpp"

namespace varn::gtk {
namespace {

void finish_with(WebKitURISchemeRequest* request, int status, const std::string& mime,
                 std::vector<std::uint8_t> bytes) {
  auto* heap = new std::vector<std::uint8_t>(std::move(bytes));
  GBytes* data = g_bytes_new_with_free_func(heap->data(), heap->size(),
                                            [](gpointer p) { delete static_cast<std::vector<std::uint8_t>*>(p); }, heap);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

void on_request(WebKitURISchemeRequest* request, gpointer) {
  std::string_view uri(webkit_uri_scheme_request_get_uri(request));
  const std::string_view origin(kOrigin);
  if (uri.substr(0, origin.size()) != origin ||
      (uri.size() > origin.size() && uri[origin.size()] != '/' && uri[origin.size()] != '?' &&
       uri[origin.size()] != '#')) {
    const std::string text = "Not found";
    finish_with(request, 404, "text/plain", std::vector<std::uint8_t>(text.begin(), text.end()));
    return;
  }
  AssetAnswer answer = host_asset(uri.substr(origin.size()));
  finish_with(request, answer.status, answer.mime, std::move(answer.bytes));
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context) {
  webkit_web_context_register_uri_scheme(context, "varn", on_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "varn");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "varn");
}

}  // namespace varn::gtk
