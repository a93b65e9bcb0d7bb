import { useEffect, useRef, useState, type ClipboardEvent, type KeyboardEvent } from "react";

export interface OtpInputProps {
  length?: number;
  onComplete: (code: string) => void;
  disabled?: boolean;
}

/** One box per digit of an e-mailed code; a full row is handed to `onComplete`. */
export function OtpInput({ length = 6, onComplete, disabled = false }: OtpInputProps) {
  // The row keeps the length it was made with.
  const [digits, setDigits] = useState<string[]>(() => Array.from({ length }, () => ""));
  const boxes = useRef<(HTMLInputElement | null)[]>([]);

  useEffect(() => {
    boxes.current[0]?.focus();
  }, []);

  const apply = (next: string[]) => {
    setDigits(next);
    if (next.every((digit) => digit !== "")) onComplete(next.join(""));
  };

  const change = (index: number, value: string) => {
    if (value !== "" && !/^[0-9]$/.test(value)) return;
    const next = [...digits];
    next[index] = value;
    apply(next);
    if (value && index < digits.length - 1) boxes.current[index + 1]?.focus();
  };

  const keyDown = (index: number, event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Backspace" && digits[index] === "" && index > 0) boxes.current[index - 1]?.focus();
  };

  const paste = (index: number, event: ClipboardEvent<HTMLInputElement>) => {
    event.preventDefault();
    if (index !== 0) return;
    const pasted = event.clipboardData.getData("text").replace(/[^0-9]/g, "").slice(0, digits.length);
    if (!pasted) return;
    const next = [...digits];
    [...pasted].forEach((digit, i) => (next[i] = digit));
    apply(next);
    boxes.current[Math.min(pasted.length, digits.length - 1)]?.focus();
  };

  return (
    <div className="flex justify-center gap-2">
      {digits.map((digit, index) => (
        <input
          key={index}
          ref={(box) => {
            boxes.current[index] = box;
          }}
          value={digit}
          inputMode="numeric"
          autoComplete={index === 0 ? "one-time-code" : "off"}
          maxLength={1}
          disabled={disabled}
          aria-label={`${index + 1}`}
          onChange={(event) => change(index, event.target.value)}
          onKeyDown={(event) => keyDown(index, event)}
          onPaste={(event) => paste(index, event)}
          className="h-12 w-10 rounded-md border border-gray-600 bg-gray-900 text-center text-xl font-semibold text-gray-100 focus:border-emerald-500 focus:outline-none disabled:opacity-50"
        />
      ))}
    </div>
  );
}
