// The asset protocol varn://localhost/: files of the embedded catalogue, from memory.
#include "manifest/assets.hpp"
#include "manifest/permissions.hpp"
#include "shell/gtk/shell.hpp"

namespace varn::gtk {
namespace {

// The body moves to the heap because WebKit may read the stream after this function has returned.
// The GBytes owns that string and deletes it when its last reference goes.
void finish_with(WebKitURISchemeRequest* request, int status, const std::string& mime, std::string body) {
  auto* heap = new std::string(std::move(body));
  GBytes* data = g_bytes_new_with_free_func(heap->data(), heap->size(),
                                            [](gpointer p) { delete static_cast<std::string*>(p); }, heap);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only the local references: the response holds the stream and the stream holds the
  // bytes, for as long as WebKit needs them.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const std::string_view uri(webkit_uri_scheme_request_get_uri(request));
  const std::string_view origin(manifest::kAppOrigin);
  // Only the application's own host is served.
  const bool own = uri.substr(0, origin.size()) == origin &&
                   (uri.size() == origin.size() || std::string_view("/?#").find(uri[origin.size()]) != std::string_view::npos);
  // A matching prefix is not enough: the origin must be followed by the end of the address or by
  // "/", "?" or "#". Otherwise a host such as "localhost2" would pass for "localhost".
  if (!own) {
    finish_with(request, 404, "text/plain", "Not found");
    return;
  }
  const auto& assets = *static_cast<const manifest::AssetCatalogue*>(data);
  manifest::AssetResponse answer = manifest::serve_asset(assets, uri);
  finish_with(request, answer.status, answer.mime, std::move(answer.body));
}

}  // namespace

void Shell::register_asset_scheme() {
  // The catalogue is passed as a bare pointer with no destroy callback, so it must outlive every
  // request. The const_cast only fits the gpointer parameter; on_request casts back to const.
  webkit_web_context_register_uri_scheme(web_context_, "varn", on_request,
                                         const_cast<manifest::AssetCatalogue*>(context_.assets.get()), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context_);
  // Secure makes WebKit treat these pages like HTTPS ones for mixed content; CORS-enabled lets
  // cross-origin requests be made to the scheme.
  webkit_security_manager_register_uri_scheme_as_secure(security, "varn");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "varn");
}

}  // namespace varn::gtk
