import { useEffect, useRef, useState } from "react";

const FADE_MS = 300;

interface ToastProps {
  message: string;
  duration?: number;
  onDone: () => void;
  /** Changes each time the message is handed over again; restarts the display time. */
  stamp?: number;
}

export function Toast({ message, duration = 4000, onDone, stamp = 0 }: ToastProps) {
  const [visible, setVisible] = useState(true);
  const done = useRef(onDone);
  done.current = onDone;

  useEffect(() => {
    setVisible(true);
    let fade: ReturnType<typeof setTimeout> | undefined;
    const show = setTimeout(() => {
      setVisible(false);
      fade = setTimeout(() => done.current(), FADE_MS);
    }, duration);
    return () => {
      clearTimeout(show);
      clearTimeout(fade);
    };
  }, [message, stamp, duration]);

  return (
    <div
      role="status"
      className={`fixed right-6 bottom-6 z-[90] rounded bg-emerald-600 px-4 py-2 text-sm text-white shadow-lg transition-opacity duration-300 ${
        visible ? "opacity-100" : "opacity-0"
      }`}
    >
      {message}
    </div>
  );
}
