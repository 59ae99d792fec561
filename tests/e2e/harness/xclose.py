"""python3 -m harness.xclose WINDOW_ID: sends WM_DELETE_WINDOW to a window of $DISPLAY, as
its close box does. Run as a child process so that the caller can bound it."""

import sys

from Xlib import X, display, protocol


def main(argv):
    if len(argv) != 2:
        print("usage: python3 -m harness.xclose WINDOW_ID", file=sys.stderr)
        return 2
    d = display.Display()
    window = d.create_resource_object("window", int(argv[1], 0))
    protocols = d.intern_atom("WM_PROTOCOLS")
    delete = d.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.sync()
    d.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
