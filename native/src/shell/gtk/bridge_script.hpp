#pragma once
// The script injected at document start into the top frame of the window "main".
// window.__VARN__.invoke(name, args) -> Promise of the parsed JSON answer; it rejects
// with an Error whose message is the plain error text.
// window.__VARN__.listen(name, handler) -> Promise of the function that unsubscribes;
// handlers receive {event, id, payload}.
namespace varn::gtk {

// Replaced by the process's bridge token when the script is installed.
inline constexpr const char* kBridgeTokenPlaceholder = "@VARN_BRIDGE_TOKEN@";

inline constexpr const char* kBridgeScript = R"JS((() => {
  if (window.__VARN__) return;
  // The message handler is reachable from every frame of the page; only this script,
  // injected into the top frame alone, knows the token the shell checks on every call.
  const port = window.webkit.messageHandlers.varn;
  const token = '@VARN_BRIDGE_TOKEN@';
  const listeners = new Map();
  const toError = (e) => new Error(typeof e === 'string' ? e : (e && e.message) || String(e));
  function invoke(cmd, args) {
    let text;
    try {
      text = JSON.stringify(args === undefined ? {} : args);
    } catch (e) {
      return Promise.reject(toError(e));
    }
    return port.postMessage({ cmd: String(cmd), args: text, token }).then(
      (answer) => JSON.parse(answer),
      (e) => { throw toError(e); });
  }
  async function listen(event, handler) {
    const id = await invoke('plugin:event|listen', { event: String(event) });
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return () => {
      const forEvent = listeners.get(event);
      if (!forEvent || !forEvent.delete(id)) return;
      invoke('plugin:event|unlisten', { event: String(event), eventId: id }).catch(() => {});
    };
  }
  function emit(event, payload) {
    const forEvent = listeners.get(event);
    if (!forEvent) return;
    for (const [id, handler] of [...forEvent]) {
      try { handler({ event, id, payload }); } catch (e) { console.error(e); }
    }
  }
  Object.defineProperty(window, '__varnEmit', { value: emit });
  Object.defineProperty(window, '__VARN__', { value: Object.freeze({ invoke, listen }) });

})();)JS";

}  // namespace varn::gtk
