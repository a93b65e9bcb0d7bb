// Bucketing, community scaling and smoothing of the three distribution histograms.

export type HistogramStack = "win" | "loss" | "abandon";

export interface HistogramRow {
  bucket: string;
  /** The bucket's start (the deck size itself for deck sizes). */
  start: number;
  win: number;
  loss: number;
  abandon: number;
  avg: number;
  /** The unsmoothed community value, scaled to the player's runs. */
  _community?: number;
  /** The smoothed community value (what the line draws). */
  community?: number;
}

export interface HistogramInput {
  /** Bucket start, stack and weight of each player point; a null stack is left out. */
  points: readonly { start: number; stack: HistogramStack | null; weight: number }[];
  community: readonly { start: number; weight: number }[] | null | undefined;
  stacks: readonly HistogramStack[];
  text: (start: number) => string;
  /** Every integer from the first to the last bucket (deck sizes), else only filled ones. */
  everyInteger: boolean;
  window: number;
  /** The player's weight that the community is scaled to. */
  playerTotal: number;
}

/** Rows ascending by bucket with stacks, scaled community values and moving averages. */
export function histogramRows(input: HistogramInput): HistogramRow[] {
  const player = new Map<number, Record<HistogramStack, number>>();
  for (const point of input.points) {
    if (point.stack === null || !Number.isFinite(point.start)) continue;
    const stacks = player.get(point.start) ?? { win: 0, loss: 0, abandon: 0 };
    stacks[point.stack] += point.weight;
    player.set(point.start, stacks);
  }
  const communityWeight = new Map<number, number>();
  let communityTotal = 0;
  for (const row of input.community ?? []) {
    if (!Number.isFinite(row.start)) continue;
    communityWeight.set(row.start, (communityWeight.get(row.start) ?? 0) + row.weight);
    communityTotal += row.weight;
  }
  const k = input.playerTotal > 0 && communityTotal > 0 ? input.playerTotal / communityTotal : 0;

  const starts = new Set<number>(player.keys());
  if (k > 0) for (const start of communityWeight.keys()) starts.add(start);
  let sorted = [...starts].sort((a, b) => a - b);
  if (input.everyInteger && sorted.length > 0) {
    const first = sorted[0]!;
    const last = sorted[sorted.length - 1]!;
    sorted = Array.from({ length: last - first + 1 }, (_, i) => first + i);
  }

  const rows: HistogramRow[] = sorted.map((start) => {
    const stacks = player.get(start) ?? { win: 0, loss: 0, abandon: 0 };
    const row: HistogramRow = { bucket: input.text(start), start, ...stacks, avg: 0 };
    const weight = communityWeight.get(start);
    if (k > 0 && weight !== undefined) row._community = weight * k;
    return row;
  });

  const sums = rows.map((row) => input.stacks.reduce((sum, stack) => sum + row[stack], 0));
  const half = Math.floor(input.window / 2);
  rows.forEach((row, i) => {
    const from = Math.max(0, i - half);
    const to = Math.min(rows.length - 1, i + half);
    let total = 0;
    for (let j = from; j <= to; j++) total += sums[j]!;
    row.avg = total / (to - from + 1);
    if (k > 0) {
      let community = 0;
      let count = 0;
      for (let j = from; j <= to; j++) {
        const value = rows[j]!._community;
        if (value !== undefined) {
          community += value;
          count++;
        }
      }
      if (count > 0) row.community = community / count;
    }
  });
  return rows;
}

/** Weighted mean with `decimals` decimals, "—" without weight. */
export function meanText(values: readonly { value: number; weight: number }[], decimals: number): string {
  let sum = 0;
  let weight = 0;
  for (const v of values) {
    sum += v.value * v.weight;
    weight += v.weight;
  }
  return weight > 0 ? (sum / weight).toFixed(decimals) : "—";
}

// --- deck sizes ---

export interface DeckSizeInput {
  size?: number | null;
  deck_size?: number | null;
  result: string;
  run_count?: number | null;
}

export interface CommunityDeckSizeInput {
  deck_size: number;
  result: string;
  run_count?: number | null;
}

/** Anything that is not a win or an abandon is a loss; abandons stay out of the stacks. */
export function deckStack(result: string): HistogramStack | null {
  return result === "win" ? "win" : result === "abandon" ? null : "loss";
}

const weightOf = (row: { run_count?: number | null }) => row.run_count ?? 1;

export function deckSizeRows(
  data: readonly DeckSizeInput[],
  community: readonly CommunityDeckSizeInput[] | null | undefined,
): HistogramRow[] {
  const points = data.map((point) => ({
    start: Number(point.size ?? point.deck_size),
    stack: deckStack(point.result),
    weight: weightOf(point),
  }));
  return histogramRows({
    points,
    community: community
      ?.filter((row) => row.result !== "abandon")
      .map((row) => ({ start: Number(row.deck_size), weight: weightOf(row) })),
    stacks: ["win", "loss"],
    text: String,
    everyInteger: true,
    window: 3,
    playerTotal: points.reduce((sum, p) => sum + (p.stack === null ? 0 : p.weight), 0),
  });
}

export interface BrushRange {
  startIndex: number;
  endIndex: number;
}

/**
 * The brush's initial range: from the first row to the largest size within the outlier
 * fence of the player's sizes, or, when community sizes reach far beyond the player's, to a
 * little past the player's largest size. Null when no tail is worth hiding.
 */
export function deckSizeOutlierRange(rows: readonly HistogramRow[]): BrushRange | null {
  const sizes = rows.filter((row) => row.win + row.loss > 0).map((row) => ({ size: row.start, weight: row.win + row.loss }));
  if (sizes.length === 0) return null;
  const fromFence = fenceRange(rows, sizes);
  if (fromFence) return fromFence;
  const largest = sizes[sizes.length - 1]!.size;
  const lastRow = rows[rows.length - 1]!;
  if (lastRow.start - largest <= 20) return null;
  const target = largest + Math.max(3, Math.round(sizes.length * 0.1));
  const index = rows.findIndex((row) => row.start >= target);
  return { startIndex: 0, endIndex: index === -1 ? rows.length - 1 : index };
}

function fenceRange(rows: readonly HistogramRow[], sizes: readonly { size: number; weight: number }[]): BrushRange | null {
  const total = sizes.reduce((sum, s) => sum + s.weight, 0);
  if (sizes.length < 5 || total < 10) return null;
  let running = 0;
  let q1: number | null = null;
  let q3: number | null = null;
  for (const s of sizes) {
    running += s.weight;
    if (q1 === null && running >= total * 0.25) q1 = s.size;
    if (q3 === null && running >= total * 0.75) q3 = s.size;
  }
  if (q1 === null || q3 === null || q3 - q1 === 0) return null;
  const fence = q3 + 1.5 * (q3 - q1);
  const within = sizes.filter((s) => s.size <= fence);
  const outliers = sizes.length - within.length;
  if (outliers === 0 || within.length === 0) return null;
  const inner = within[within.length - 1]!.size;
  if (sizes[sizes.length - 1]!.size - inner - outliers < 20) return null;
  const index = rows.findIndex((row) => row.start === inner);
  return index > 0 ? { startIndex: 0, endIndex: index } : null;
}

// --- HP at death ---

export interface DeathHpInput {
  final_max_hp: number;
  result: string;
}

export interface CommunityDeathHpInput {
  final_max_hp: number;
  result?: string;
  run_count?: number | null;
}

export type HpBucketWidth = 10 | 1;

export function hpBucketText(start: number, width: HpBucketWidth): string {
  return width === 10 ? `${start}-${start + 9}` : String(start);
}

export function deathHpRows(
  data: readonly DeathHpInput[],
  community: readonly CommunityDeathHpInput[] | null | undefined,
  width: HpBucketWidth,
): HistogramRow[] {
  const start = (hp: number) => Math.floor(Number(hp) / width) * width;
  return histogramRows({
    points: data.map((point) => ({
      start: start(point.final_max_hp),
      stack: point.result === "loss" ? "loss" : "abandon",
      weight: 1,
    })),
    community: community?.map((row) => ({ start: start(row.final_max_hp), weight: weightOf(row) })),
    stacks: ["loss", "abandon"],
    text: (s) => hpBucketText(s, width),
    everyInteger: false,
    window: width === 10 ? 3 : 5,
    playerTotal: data.length,
  });
}

// --- run durations ---

export interface RunDurationInput {
  /** Seconds, whatever the name says. */
  run_time_ms: number;
  result: string;
}

export interface CommunityRunDurationInput {
  run_time_minutes?: number | null;
  /** Seconds. */
  run_time?: number | null;
  result?: string;
  run_count?: number | null;
}

export type DurationBucketWidth = 5 | 1;

export function durationBucketText(start: number, width: DurationBucketWidth): string {
  return width === 5 ? `${start}-${start + 5}` : String(start);
}

const durationStack = (result: string): HistogramStack => (result === "win" ? "win" : result === "loss" ? "loss" : "abandon");

export function runDurationRows(
  data: readonly RunDurationInput[],
  community: readonly CommunityRunDurationInput[] | null | undefined,
  width: DurationBucketWidth,
): HistogramRow[] {
  const start = (minutes: number) => Math.floor(minutes / width) * width;
  return histogramRows({
    points: data.map((point) => ({ start: start(point.run_time_ms / 60), stack: durationStack(point.result), weight: 1 })),
    community: community?.map((row) => ({
      start: start(row.run_time_minutes ?? (row.run_time ?? Number.NaN) / 60),
      weight: weightOf(row),
    })),
    stacks: ["win", "loss", "abandon"],
    text: (s) => durationBucketText(s, width),
    everyInteger: false,
    window: width === 5 ? 3 : 5,
    playerTotal: data.length,
  });
}

/** Mean minutes of the won and of the lost runs, no decimals. */
export function durationAverages(data: readonly RunDurationInput[]): { win: string; loss: string } {
  const of = (result: string) =>
    meanText(data.filter((p) => p.result === result).map((p) => ({ value: p.run_time_ms / 60, weight: 1 })), 0);
  return { win: of("win"), loss: of("loss") };
}

/** Weighted mean deck size of the winning and of the losing points, one decimal. */
export function deckSizeAverages(data: readonly DeckSizeInput[]): { win: string; loss: string } {
  const of = (stack: HistogramStack) =>
    meanText(
      data
        .filter((p) => deckStack(p.result) === stack)
        .map((p) => ({ value: Number(p.size ?? p.deck_size), weight: weightOf(p) })),
      1,
    );
  return { win: of("win"), loss: of("loss") };
}
