// The catalogue's markup: coloured tag pairs and energy/star icon tokens, as React elements.
import type { ReactNode } from "react";
import { IconRun, type IconKind } from "./glyphs";

export const BBCODE_COLORS: Readonly<Record<string, string>> = Object.freeze({
  gold: "#F0C040",
  blue: "#93C5FD",
  green: "#4AE54A",
  red: "#F87171",
  purple: "#C4B5FD",
});

export interface BbcodeOptions {
  tokenColor?: string;
  additionalColors?: Record<string, string>;
}

// A tag pair on one line with the shortest inner text, or an icon token.
const PATTERN = /\[([A-Za-z0-9_]+)\]([^\n]*?)\[\/\1\]|\[(energy|star):(\d+)\]/g;

export function BBCODE(text: string | null | undefined, options: BbcodeOptions = {}): ReactNode[] {
  if (!text) return [];
  const colors: Record<string, string> = { ...BBCODE_COLORS, ...options.additionalColors };
  const out: ReactNode[] = [];
  let at = 0;
  for (const m of text.matchAll(PATTERN)) {
    if (m.index > at) out.push(text.slice(at, m.index));
    if (m[3]) {
      out.push(<IconRun key={m.index} kind={m[3] as IconKind} count={Number(m[4])} color={options.tokenColor} />);
    } else {
      const color = Object.hasOwn(colors, m[1]!) ? colors[m[1]!] : undefined;
      out.push(
        color ? (
          <span key={m.index} style={{ color }} data-bbcode={m[1]}>
            {m[2]}
          </span>
        ) : (
          m[2]!
        ),
      );
    }
    at = m.index + m[0].length;
  }
  if (at < text.length) out.push(text.slice(at));
  return out;
}

/** Only the icon tokens as icon runs; a text without tokens comes back unchanged. */
export function IconTokenText({ text, color }: { text: string | null | undefined; color?: string }) {
  if (!text) return null;
  const out: ReactNode[] = [];
  let at = 0;
  for (const m of text.matchAll(/\[(energy|star):(\d+)\]/g)) {
    if (m.index > at) out.push(text.slice(at, m.index));
    out.push(<IconRun key={m.index} kind={m[1] as IconKind} count={Number(m[2])} color={color} />);
    at = m.index + m[0].length;
  }
  if (at < text.length) out.push(text.slice(at));
  return <>{out}</>;
}
