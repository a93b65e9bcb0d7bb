import { Check, Lock } from "lucide-react";
import { Skeleton } from "./Skeleton";

export type AchievementTier = "common" | "uncommon" | "rare" | "epic" | "legendary";

/** Highest first: the order of the page's sections. */
export const ACHIEVEMENT_TIERS: readonly AchievementTier[] = ["legendary", "epic", "rare", "uncommon", "common"];

export interface TierStyle {
  text: string;
  bg: string;
  border: string;
}

/** Text, faint background and faint border of an earned achievement and of its tier's heading. */
export const ACHIEVEMENT_TIER_STYLES: Record<AchievementTier, TierStyle> = {
  common: { text: "text-gray-300", bg: "bg-gray-500/10", border: "border-gray-500/30" },
  uncommon: { text: "text-emerald-400", bg: "bg-emerald-500/10", border: "border-emerald-500/30" },
  rare: { text: "text-blue-400", bg: "bg-blue-500/10", border: "border-blue-500/30" },
  epic: { text: "text-purple-400", bg: "bg-purple-500/10", border: "border-purple-500/30" },
  legendary: { text: "text-amber-400", bg: "bg-amber-500/10", border: "border-amber-500/30" },
};

export const TIER_BAR_COLORS: Record<AchievementTier, string> = {
  common: "rgba(107, 114, 128, 0.5)",
  uncommon: "rgba(52, 211, 153, 0.5)",
  rare: "rgba(96, 165, 250, 0.5)",
  epic: "rgba(192, 132, 252, 0.5)",
  legendary: "rgba(251, 191, 36, 0.5)",
};

export interface AchievementProgress {
  current: number;
  target: number;
}

/** Per achievement id the number of players who unlocked it, and `total_players`. */
export type TitleGlobalStats = Record<string, unknown>;

export interface AchievementCardLabels {
  title?: string;
  description?: string;
  /** The players line under the community rate. */
  players?: (count: number) => string;
}

export interface AchievementCardProps {
  titleId: string;
  tier: AchievementTier;
  earned: boolean;
  progress?: AchievementProgress;
  globalStats: TitleGlobalStats | null;
  globalLoading: boolean;
  labels?: AchievementCardLabels;
}

function count(value: unknown): number {
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? value : 0;
}

/** Share of the community's players with the achievement, in percent with at most one decimal. */
export function unlockRate(globalStats: TitleGlobalStats | null, titleId: string): { rate: number; unlocked: number } {
  const unlocked = count(globalStats?.[titleId]);
  const players = count(globalStats?.total_players);
  return { rate: players > 0 ? Math.round((unlocked / players) * 1000) / 10 : 0, unlocked };
}

export function AchievementCard({ titleId, tier, earned, progress, globalStats, globalLoading, labels = {} }: AchievementCardProps) {
  const style = ACHIEVEMENT_TIER_STYLES[tier];
  const { rate, unlocked } = unlockRate(globalStats, titleId);
  const percent = progress ? Math.round((progress.current / progress.target) * 100) : earned ? 100 : null;
  const players = labels.players ?? ((n: number) => `${n} players`);
  return (
    <div data-achievement={titleId} data-earned={earned} className="flex items-center gap-4">
      <div className="min-w-0 flex-1">
        <div
          className={`flex items-center gap-3 rounded-lg border px-3 py-2 ${
            earned ? `${style.bg} ${style.border}` : "border-gray-700/50 bg-gray-800/30"
          }`}
        >
          <div
            className={`flex h-9 w-9 shrink-0 items-center justify-center rounded-md border ${
              earned ? `${style.bg} ${style.border} ${style.text}` : "border-gray-700 bg-gray-800 text-gray-500"
            }`}
          >
            {earned ? <Check size={18} aria-hidden /> : <Lock size={16} aria-hidden />}
          </div>
          <div className="min-w-0 flex-1">
            <div className={`truncate text-sm font-semibold ${earned ? style.text : "text-gray-400"}`}>{labels.title ?? titleId}</div>
            <div className="truncate text-xs text-gray-500">{labels.description ?? ""}</div>
          </div>
          {progress && !earned && (
            <span data-progress className="shrink-0 text-xs tabular-nums text-gray-400">
              {`${progress.current}/${progress.target}`}
            </span>
          )}
        </div>
        {percent !== null && !earned && (
          <div className="mx-1 mt-1 h-1 overflow-hidden rounded bg-gray-800">
            <div data-progress-bar className="h-full rounded" style={{ width: `${Math.max(percent, 1)}%`, backgroundColor: TIER_BAR_COLORS[tier] }} />
          </div>
        )}
      </div>
      <div className="w-40 shrink-0">
        {globalLoading ? (
          <Skeleton className="h-8 w-full" />
        ) : (
          <div data-community-rate>
            <div className="flex items-center gap-2">
              <div className="h-1.5 flex-1 overflow-hidden rounded bg-gray-800">
                <div
                  className={`h-full rounded ${earned ? "bg-emerald-500" : "bg-gray-600/60"}`}
                  style={{ width: `${Math.max(rate, 1)}%` }}
                />
              </div>
              <span data-rate className="w-12 text-right text-xs tabular-nums text-gray-300">{`${rate}%`}</span>
            </div>
            <div data-players className="mt-0.5 text-[11px] text-gray-500">{players(unlocked)}</div>
          </div>
        )}
      </div>
    </div>
  );
}
