// Failures arrive as anything a promise can reject with; the interface shows their text.

/** The failure as an Error: itself when it is one, else an Error carrying its text. */
export function asError(reason: unknown): Error {
  return reason instanceof Error ? reason : new Error(String(reason));
}

/** The text to show for a failure: an Error's message, else the value as text. */
export function errorText(reason: unknown): string {
  return reason instanceof Error ? reason.message : String(reason);
}
