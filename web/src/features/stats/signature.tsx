// The cards the player picks far more or far less often than the community, and the relics
// they win with far more or far less often: computed lists, their rows, panels and tab blocks.
import { useMemo, type ReactNode } from "react";
import type { TFunction } from "i18next";
import type { CardPickStat, RelicStat } from "../../native";
import { CardImage, CharacterPicker, RelicIcon } from "../../ui";
import { cardInfo, relicInfo } from "../catalogue";
import { CardTooltip, RelicTooltip } from "../entities";
import type { CardPickRateRow, RelicStatsRow } from "../community";
import type { CharacterOption } from "./tabs/types";

export const SIGNATURE_MIN_SAMPLES = 3;
export const SIGNATURE_LIST_SIZE = 5;

export interface SignatureCardEntry {
  card_id: string;
  name: string;
  personalRate: number;
  communityRate: number;
  delta: number;
}

export interface SignatureRelicEntry {
  relic_id: string;
  name: string;
  personalRate: number;
  communityRate: number;
  delta: number;
}

export interface SignatureSummary<E> {
  signature: E[];
  ignored: E[];
}

type Names = Record<string, string> | null | undefined;
type Translate = TFunction | ((key: string, options?: Record<string, unknown>) => string);

function totals<T>(rows: readonly T[], skip: (row: T) => boolean, id: (row: T) => string, counts: (row: T) => [number, number]) {
  const out = new Map<string, [number, number]>();
  for (const row of rows) {
    if (skip(row)) continue;
    const [a, b] = counts(row);
    const have = out.get(id(row));
    if (have) {
      have[0] += a;
      have[1] += b;
    } else out.set(id(row), [a, b]);
  }
  return out;
}

/** Largest delta first (stable); the first five positive, the five most negative with the lowest first. */
function split<E extends { delta: number }>(entries: E[]): SignatureSummary<E> | null {
  const sorted = [...entries].sort((a, b) => b.delta - a.delta);
  const signature = sorted.filter((e) => e.delta > 0).slice(0, SIGNATURE_LIST_SIZE);
  const ignored = sorted
    .filter((e) => e.delta < 0)
    .slice(-SIGNATURE_LIST_SIZE)
    .reverse();
  return signature.length === 0 && ignored.length === 0 ? null : { signature, ignored };
}

const nameOf = (names: Names, id: string, fallback: () => string) =>
  (names && Object.hasOwn(names, id) ? names[id] : undefined) || fallback();

export function signatureCards(
  personal: readonly CardPickStat[] | null | undefined,
  community: readonly CardPickRateRow[] | null | undefined,
  names: Names,
  lookup: (id: string) => { name: string; type: string | null } = cardInfo,
): SignatureSummary<SignatureCardEntry> | null {
  if (!personal?.length || !community?.length) return null;
  // Base cards only: an upgraded offer is the same choice seen again, not a new one.
  const mine = totals(personal, (r) => r.upgraded, (r) => r.card_id, (r) => [r.offered, r.picked]);
  const theirs = totals(community, (r) => Boolean(r.is_upgraded), (r) => r.card_id, (r) => [r.times_offered, r.times_picked]);
  const entries: SignatureCardEntry[] = [];
  for (const [cardId, [offered, picked]] of mine) {
    const other = theirs.get(cardId);
    if (!other || offered < SIGNATURE_MIN_SAMPLES || other[0] < SIGNATURE_MIN_SAMPLES) continue;
    const info = lookup(cardId);
    if (!info.type) continue;
    const personalRate = (picked / offered) * 100;
    const communityRate = (other[1] / other[0]) * 100;
    entries.push({ card_id: cardId, name: nameOf(names, cardId, () => info.name), personalRate, communityRate, delta: personalRate - communityRate });
  }
  return split(entries);
}

export function signatureRelics(
  personal: readonly RelicStat[] | null | undefined,
  community: readonly RelicStatsRow[] | null | undefined,
  names: Names,
  lookup: (id: string) => { name: string } = relicInfo,
): SignatureSummary<SignatureRelicEntry> | null {
  if (!personal?.length || !community?.length) return null;
  const mine = totals(personal, () => false, (r) => r.relic_id, (r) => [r.runs_with, r.wins_with]);
  const theirs = totals(community, () => false, (r) => r.relic_id, (r) => [r.runs_with, r.wins_with]);
  const entries: SignatureRelicEntry[] = [];
  for (const [relicId, [runs, wins]] of mine) {
    const other = theirs.get(relicId);
    if (!other || runs < SIGNATURE_MIN_SAMPLES || other[0] < SIGNATURE_MIN_SAMPLES) continue;
    const personalRate = (wins / runs) * 100;
    const communityRate = (other[1] / other[0]) * 100;
    entries.push({
      relic_id: relicId,
      name: nameOf(names, relicId, () => lookup(relicId).name),
      personalRate,
      communityRate,
      delta: personalRate - communityRate,
    });
  }
  return split(entries);
}

export function useSignatureCards(personal: readonly CardPickStat[] | null | undefined, community: readonly CardPickRateRow[] | null | undefined, names: Names) {
  return useMemo(() => signatureCards(personal, community, names), [personal, community, names]);
}

export function useSignatureRelics(personal: readonly RelicStat[] | null | undefined, community: readonly RelicStatsRow[] | null | undefined, names: Names) {
  return useMemo(() => signatureRelics(personal, community, names), [personal, community, names]);
}

function RateLine({ t, entry }: { t: Translate; entry: { personalRate: number; communityRate: number; delta: number } }) {
  const up = entry.delta > 0;
  return (
    <div data-signature-rates className="flex flex-wrap gap-x-2 text-xs">
      <span className="text-gray-400">
        {t("tables.deviation_you")}: {entry.personalRate.toFixed(1)}%
      </span>
      <span className="text-blue-400">
        {t("tables.deviation_community")}: {entry.communityRate.toFixed(1)}%
      </span>
      <span className={up ? "text-emerald-400" : "text-red-400"}>
        {up ? "↑" : "↓"} {up ? "+" : ""}
        {entry.delta.toFixed(1)}%
      </span>
    </div>
  );
}

function RowStrip({ picture, name, children }: { picture: ReactNode; name: string; children: ReactNode }) {
  return (
    <div data-signature-row className="flex items-center gap-3 rounded-md bg-gray-900/60 px-3 py-2">
      {picture}
      <div className="min-w-0 flex-1">
        <div className="truncate text-sm text-gray-100">{name}</div>
        {children}
      </div>
    </div>
  );
}

export function SignatureCardRow({ card, t }: { card: SignatureCardEntry; t: Translate }) {
  return (
    <CardTooltip cardId={card.card_id}>
      <RowStrip picture={<CardImage cardId={card.card_id} />} name={card.name}>
        <RateLine t={t} entry={card} />
      </RowStrip>
    </CardTooltip>
  );
}

export function SignatureRelicRow({ relic, t }: { relic: SignatureRelicEntry; t: Translate }) {
  return (
    <RelicTooltip relicId={relic.relic_id}>
      <RowStrip picture={<RelicIcon relicId={relic.relic_id} size={28} />} name={relic.name}>
        <RateLine t={t} entry={relic} />
      </RowStrip>
    </RelicTooltip>
  );
}

function Panel({ title, children, testId }: { title: string; children: ReactNode; testId: string }) {
  return (
    <section data-testid={testId} className="rounded-lg border border-gray-700 bg-gray-800/50 p-4">
      <h3 className="mb-3 text-sm font-medium text-gray-200">{title}</h3>
      <div className="flex flex-col gap-2">{children}</div>
    </section>
  );
}

export interface SignatureCardsPanelProps {
  summary: SignatureSummary<SignatureCardEntry> | null;
  t: Translate;
}

export function SignatureCardsPanel({ summary, t }: SignatureCardsPanelProps) {
  if (!summary) return null;
  return (
    <>
      {summary.signature.length > 0 ? (
        <Panel title={t("tables.deviation_signature")} testId="signature-panel">
          {summary.signature.map((card) => (
            <SignatureCardRow key={card.card_id} card={card} t={t} />
          ))}
        </Panel>
      ) : (
        <div />
      )}
      {summary.ignored.length > 0 && (
        <Panel title={t("tables.deviation_ignored")} testId="ignored-panel">
          {summary.ignored.map((card) => (
            <SignatureCardRow key={card.card_id} card={card} t={t} />
          ))}
        </Panel>
      )}
    </>
  );
}

export interface SignatureRelicsPanelProps {
  summary: SignatureSummary<SignatureRelicEntry> | null;
  t: Translate;
}

export function SignatureRelicsPanel({ summary, t }: SignatureRelicsPanelProps) {
  if (!summary) return null;
  return (
    <>
      {summary.signature.length > 0 ? (
        <Panel title={t("tables.deviation_signature_relics")} testId="signature-panel">
          {summary.signature.map((relic) => (
            <SignatureRelicRow key={relic.relic_id} relic={relic} t={t} />
          ))}
        </Panel>
      ) : (
        <div />
      )}
      {summary.ignored.length > 0 && (
        <Panel title={t("tables.deviation_ignored_relics")} testId="ignored-panel">
          {summary.ignored.map((relic) => (
            <SignatureRelicRow key={relic.relic_id} relic={relic} t={t} />
          ))}
        </Panel>
      )}
    </>
  );
}

function SkeletonPanel({ title, picture }: { title: string; picture: string }) {
  return (
    <Panel title={title} testId="signature-skeleton">
      {Array.from({ length: SIGNATURE_LIST_SIZE }, (_, i) => (
        <div key={i} className="flex items-center gap-3 rounded-md bg-gray-900/60 px-3 py-2">
          <div data-skeleton className={`animate-pulse rounded bg-gray-700/60 ${picture}`} />
          <div className="flex flex-1 flex-col gap-1.5">
            <div data-skeleton className="h-3 w-1/2 animate-pulse rounded bg-gray-700/60" />
            <div data-skeleton className="h-2.5 w-3/4 animate-pulse rounded bg-gray-700/60" />
          </div>
        </div>
      ))}
    </Panel>
  );
}

export function SignatureCardsSkeleton({ t }: { t: Translate }) {
  return (
    <>
      <SkeletonPanel title={t("tables.deviation_signature")} picture="h-6 w-8" />
      <SkeletonPanel title={t("tables.deviation_ignored")} picture="h-6 w-8" />
    </>
  );
}

export function SignatureRelicsSkeleton({ t }: { t: Translate }) {
  return (
    <>
      <SkeletonPanel title={t("tables.deviation_signature_relics")} picture="h-7 w-7" />
      <SkeletonPanel title={t("tables.deviation_ignored_relics")} picture="h-7 w-7" />
    </>
  );
}

/** What a tab's signature block shows, from the comparison's state. */
export function signatureBlockState(compare: boolean, communityRows: unknown[] | null | undefined, communityLoading: boolean, tabLoading: boolean) {
  const data = compare ? (communityRows ?? null) : null;
  const loading = communityLoading || tabLoading;
  return {
    data,
    loadingState: compare && loading && data === null,
    wantsCharacter: compare && data === null && !loading,
  };
}

interface BlockProps<P, C> {
  t: Translate;
  compareCommunity: boolean;
  personal: readonly P[] | null | undefined;
  community: readonly C[] | null | undefined;
  communityLoading: boolean;
  tabLoading: boolean;
  names: Names;
  characterOptions: readonly CharacterOption[];
  setCharacters: (characters: string[]) => void;
}

function Picker({ options, label, setCharacters }: { options: readonly CharacterOption[]; label: string; setCharacters: (c: string[]) => void }) {
  return (
    <div className="2xl:col-span-2">
      <CharacterPicker characters={options} label={label} onSelect={(id) => setCharacters([id])} />
    </div>
  );
}

export function SignatureCardsBlock(props: BlockProps<CardPickStat, CardPickRateRow>) {
  const { t, compareCommunity, personal, community, communityLoading, tabLoading, names, characterOptions, setCharacters } = props;
  const state = signatureBlockState(compareCommunity, community as unknown[] | null, communityLoading, tabLoading);
  const summary = useSignatureCards(personal, state.data as CardPickRateRow[] | null, names);
  if (!compareCommunity) return null;
  if (state.wantsCharacter) {
    return characterOptions.length > 0 ? (
      <Picker options={characterOptions} label={t("tables.deviation_select_character")} setCharacters={setCharacters} />
    ) : null;
  }
  if (state.loadingState) return <SignatureCardsSkeleton t={t} />;
  return <SignatureCardsPanel summary={summary} t={t} />;
}

export function SignatureRelicsBlock(props: BlockProps<RelicStat, RelicStatsRow>) {
  const { t, compareCommunity, personal, community, communityLoading, tabLoading, names, characterOptions, setCharacters } = props;
  const state = signatureBlockState(compareCommunity, community as unknown[] | null, communityLoading, tabLoading);
  const summary = useSignatureRelics(personal, state.data as RelicStatsRow[] | null, names);
  if (!compareCommunity) return null;
  if (state.wantsCharacter) {
    return characterOptions.length > 0 ? (
      <Picker options={characterOptions} label={t("tables.deviation_select_character_relics")} setCharacters={setCharacters} />
    ) : null;
  }
  if (state.loadingState) return <SignatureRelicsSkeleton t={t} />;
  return <SignatureRelicsPanel summary={summary} t={t} />;
}
