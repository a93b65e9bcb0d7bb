/* A minimal StatusNotifier watcher with a host, standing in for a desktop panel so the
 * tray's AppIndicator path can be driven over D-Bus. Prints "READY" once it owns its
 * name and "ITEM <sender> <path>" for every item that registers. */
#include <gio/gio.h>
#include <stdio.h>

/* GDBus checks incoming calls against this description before the handlers run, so on_call can
   rely on a single string argument. */
static const char kXml[] =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "<signal name='StatusNotifierItemRegistered'><arg type='s'/></signal>"
    "<signal name='StatusNotifierHostRegistered'/>"
    "</interface></node>";

/* Owns its strings, each a sender's bus name joined to an object path. Nothing removes entries,
   and a repeated registration adds another. */
static GPtrArray* items;

static void on_call(GDBusConnection* bus, const char* sender, const char* path, const char* iface,
                    const char* method, GVariant* params, GDBusMethodInvocation* call, gpointer data) {
  (void)path; (void)iface; (void)data;
  if (g_strcmp0(method, "RegisterStatusNotifierItem") == 0) {
    const char* item = NULL;
    /* "&s" borrows the string from params, so it must not be freed. */
    g_variant_get(params, "(&s)", &item);
    /* An argument starting with '/' is an object path; anything else gets the default path. From
       sender :1.42, "/a/Item" gives the id ":1.42/a/Item", while "org.a.Item" gives
       ":1.42/StatusNotifierItem". */
    const char* item_path = item[0] == '/' ? item : "/StatusNotifierItem";
    char* id = g_strdup_printf("%s%s", sender, item_path);
    g_ptr_array_add(items, id);
    printf("ITEM %s %s\n", sender, item_path);
    fflush(stdout);
    g_dbus_connection_emit_signal(bus, NULL, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                  "StatusNotifierItemRegistered", g_variant_new("(s)", id), NULL);
  }
  /* Host registrations come straight here and change nothing, but still need a reply or the caller
     would wait until it times out. */
  g_dbus_method_invocation_return_value(call, NULL);
}

static GVariant* on_get(GDBusConnection* bus, const char* sender, const char* path, const char* iface,
                        const char* name, GError** error, gpointer data) {
  (void)bus; (void)sender; (void)path; (void)iface; (void)error; (void)data;
  if (g_strcmp0(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (g_strcmp0(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  GVariantBuilder b;
  /* RegisteredStatusNotifierItems is the one declared property left. Naming the type lets an empty
     list still build a valid array. */
  g_variant_builder_init(&b, G_VARIANT_TYPE("as"));
  for (guint i = 0; i < items->len; ++i) g_variant_builder_add(&b, "s", g_ptr_array_index(items, i));
  return g_variant_builder_end(&b);
}

/* No setter is needed, as the declared properties are all read-only. */
static const GDBusInterfaceVTable kVtable = {on_call, on_get, NULL, {0}};

/* Runs before the name is requested, so the object already exists when clients see the name
   appear. */
static void on_bus(GDBusConnection* bus, const char* name, gpointer data) {
  (void)name; (void)data;
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kXml, NULL);
  g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", info->interfaces[0], &kVtable, NULL, NULL, NULL);
}

static void on_name(GDBusConnection* bus, const char* name, gpointer data) {
  (void)bus; (void)name; (void)data;
  printf("READY\n");
  fflush(stdout);
}

int main(void) {
  items = g_ptr_array_new_with_free_func(g_free);
  g_bus_own_name(G_BUS_TYPE_SESSION, "org.kde.StatusNotifierWatcher", G_BUS_NAME_OWNER_FLAGS_NONE, on_bus, on_name,
                 NULL, NULL, NULL);
  /* The callbacks are dispatched from this loop, which nothing quits; the process runs until it is
     killed. */
  g_main_loop_run(g_main_loop_new(NULL, FALSE));
  return 0;
}
