/* A minimal XEmbed system tray, standing in for a panel's notification area so the tray's
 * GtkStatusIcon path can be driven. It owns _NET_SYSTEM_TRAY_S0, docks every icon that asks
 * into a 24x24 override-redirect box at the given root position, and prints "READY" once it
 * manages the tray and "DOCKED <icon window>" for every icon it embedded. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

enum { kRequestDock = 0, kEmbeddedNotify = 0, kIconSize = 24 };

static void send(Display* dpy, Window to, long mask, Atom type, long l1, long l2, long l3) {
  XClientMessageEvent m = {0};
  m.type = ClientMessage;
  m.window = to;
  m.message_type = type;
  m.format = 32;
  m.data.l[0] = CurrentTime;
  m.data.l[1] = l1;
  m.data.l[2] = l2;
  m.data.l[3] = l3;
  XSendEvent(dpy, to, False, mask, (XEvent*)&m);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s X Y\n", argv[0]);
    return 2;
  }
  const int x = atoi(argv[1]), y = atoi(argv[2]);
  Display* dpy = XOpenDisplay(NULL);
  if (!dpy) return 1;
  const int screen = DefaultScreen(dpy);
  const Window root = RootWindow(dpy, screen);
  char selection_name[32];
  snprintf(selection_name, sizeof selection_name, "_NET_SYSTEM_TRAY_S%d", screen);
  const Atom selection = XInternAtom(dpy, selection_name, False);
  const Atom opcode = XInternAtom(dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
  const Atom manager = XInternAtom(dpy, "MANAGER", False);
  const Atom xembed = XInternAtom(dpy, "_XEMBED", False);

  const Window owner = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(dpy, selection, owner, CurrentTime);
  if (XGetSelectionOwner(dpy, selection) != owner) return 1;

  send(dpy, root, StructureNotifyMask, manager, (long)selection, (long)owner, 0);
  XFlush(dpy);
  printf("READY\n");
  fflush(stdout);

  for (;;) {
    XEvent event;
    XNextEvent(dpy, &event);
    if (event.type != ClientMessage || event.xclient.message_type != opcode ||
        event.xclient.data.l[1] != kRequestDock)
      continue;
    const Window icon = (Window)event.xclient.data.l[2];
    XSetWindowAttributes attrs = {0};
    attrs.override_redirect = True;
    attrs.background_pixel = WhitePixel(dpy, screen);
    const Window box = XCreateWindow(dpy, root, x, y, kIconSize, kIconSize, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWOverrideRedirect | CWBackPixel, &attrs);
    XMapRaised(dpy, box);
    XReparentWindow(dpy, icon, box, 0, 0);
    XResizeWindow(dpy, icon, kIconSize, kIconSize);

    send(dpy, icon, NoEventMask, xembed, kEmbeddedNotify, 0, (long)box);
    XMapWindow(dpy, icon);
    XSync(dpy, False);
    printf("DOCKED %lu\n", (unsigned long)icon);
    fflush(stdout);
  }
}
