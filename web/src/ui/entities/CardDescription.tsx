// A resolved card description inside the card frame: energy and star tokens as icons, the
// upgrade's changes in green and game keywords in gold. Plain React text only.
import type { ReactNode } from "react";
import { useEntityCatalogue } from "./catalogueContext";
import { IconRun, type IconKind } from "./glyphs";
import type { ChangedRange } from "./templates";

export const UPGRADE_GREEN = "#4AE54A";
export const KEYWORD_GOLD = "#F0C040";
export const DESCRIPTION_TEXT = "#e5e7eb";
export const CARD_FONT = "Inter, system-ui, -apple-system, sans-serif";

interface Span {
  start: number;
  end: number;
  color: string;
}

const overlaps = (a: ChangedRange, start: number, end: number) => Math.max(a.start, start) < Math.min(a.end, end);
const LETTER = /\p{L}/u;

/** Green spans (united) and gold keyword spans of one text segment, positions local to it. */
export function paintSegment(
  text: string,
  offset: number,
  ranges: readonly ChangedRange[],
  keywords: readonly string[],
): Span[] {
  const green: Span[] = [];
  for (const r of [...ranges].sort((a, b) => a.start - b.start)) {
    const start = Math.max(r.start, offset) - offset;
    const end = Math.min(r.end, offset + text.length) - offset;
    if (start >= end) continue;
    const last = green[green.length - 1];
    if (last && start <= last.end) last.end = Math.max(last.end, end);
    else green.push({ start, end, color: UPGRADE_GREEN });
  }
  const gold: Span[] = [];
  for (let i = 0; i < text.length;) {
    const word = keywords.find(
      (k) =>
        text.startsWith(k, i) &&
        !(i > 0 && LETTER.test(text[i - 1]!)) &&
        !(i + k.length < text.length && LETTER.test(text[i + k.length]!)),
    );
    if (!word) {
      i++;
      continue;
    }
    const span = { start: i, end: i + word.length, color: KEYWORD_GOLD };
    if (!green.some((g) => overlaps(g, span.start, span.end))) gold.push(span);
    i += word.length;
  }
  return [...green, ...gold].sort((a, b) => a.start - b.start);
}

function Segment({ text, spans }: { text: string; spans: Span[] }) {
  const parts: ReactNode[] = [];
  let at = 0;
  spans.forEach((s, i) => {
    if (s.start > at) parts.push(text.slice(at, s.start));
    parts.push(
      <span key={i} style={{ color: s.color }} data-paint={s.color === UPGRADE_GREEN ? "changed" : "keyword"}>
        {text.slice(s.start, s.end)}
      </span>,
    );
    at = s.end;
  });
  if (at < text.length) parts.push(text.slice(at));
  return <>{parts}</>;
}

function Line({
  line,
  offset,
  ranges,
  keywords,
  heroColor,
}: {
  line: string;
  offset: number;
  ranges: readonly ChangedRange[];
  keywords: readonly string[];
  heroColor?: string;
}) {
  const parts: ReactNode[] = [];
  let at = 0;
  const segment = (end: number) => {
    if (end <= at) return;
    const text = line.slice(at, end);
    parts.push(<Segment key={`t${at}`} text={text} spans={paintSegment(text, offset + at, ranges, keywords)} />);
  };
  for (const m of line.matchAll(/\[(energy|star):(\d+)\]/g)) {
    segment(m.index);
    const start = offset + m.index;
    const changed = ranges.some((r) => overlaps(r, start, start + m[0].length));
    parts.push(
      <IconRun
        key={`i${m.index}`}
        kind={m[1] as IconKind}
        count={Number(m[2])}
        color={changed ? UPGRADE_GREEN : heroColor}
      />,
    );
    at = m.index + m[0].length;
  }
  segment(line.length);
  return <div>{parts}</div>;
}

export function CardDescription({
  description,
  changedRanges = [],
  goldKeywords = [],
  heroColor,
}: {
  description: string | null | undefined;
  changedRanges?: readonly ChangedRange[];
  goldKeywords?: Iterable<string>;
  heroColor?: string;
}) {
  const { DESCRIPTION_KEYWORDS } = useEntityCatalogue();
  if (!description) return null;
  const keywords = [...new Set([...DESCRIPTION_KEYWORDS, ...goldKeywords])].filter(Boolean);
  let offset = 0;
  const lines = description.split("\n").map((line) => {
    const start = offset;
    offset += line.length + 1;
    return { line, start };
  });
  return (
    <div
      data-card-description
      style={{
        display: "flex",
        flexDirection: "column",
        justifyContent: "center",
        alignItems: "center",
        height: "100%",
        color: DESCRIPTION_TEXT,
        fontSize: 12,
        textAlign: "center",
        lineHeight: 1.4,
        fontWeight: 500,
        fontFamily: CARD_FONT,
        overflow: "hidden",
      }}
    >
      {lines.map(({ line, start }) => (
        <Line key={start} line={line} offset={start} ranges={changedRanges} keywords={keywords} heroColor={heroColor} />
      ))}
    </div>
  );
}
