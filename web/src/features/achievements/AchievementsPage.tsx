import { useEffect, useState } from "react";
import { Trophy } from "lucide-react";
import { useAppContext } from "../../app/AppContext";
import { useTranslation } from "../../i18n/react";
import { invoke } from "../../native";
import { ACHIEVEMENT_TIERS, ACHIEVEMENT_TIER_STYLES, AchievementCard, Skeleton, type TitleGlobalStats } from "../../ui";
import { supabase, useAuth, type CloudClient } from "../cloud";
import { ACHIEVEMENTS, evaluateAchievements, type AchievementResult } from "./achievements";
import { fetchHasIronWillWin, fetchTitleGlobalStats } from "./titleStats";

const NS = { ns: "ui" } as const;
const NBSP = "\u00a0";

/** Evaluates on mount and whenever the runs or the handle change; a newer evaluation drops an older one. */
function useEvaluation(client: CloudClient | null, runsVersion: number, handle: string | null): AchievementResult | null {
  const [result, setResult] = useState<AchievementResult | null>(null);
  useEffect(() => {
    let current = true;
    void (async () => {
      let evaluated: AchievementResult;
      try {
        const [summary, runs] = await Promise.all([invoke("get_stats_summary", { filter: null }), invoke("get_all_runs")]);
        evaluated = evaluateAchievements(summary, runs);
      } catch (error) {
        console.error("[achievements] evaluate failed:", error);
        evaluated = evaluateAchievements(null, null);
      }
      if (!current) return;
      if (client && handle && (await fetchHasIronWillWin(client, handle))) evaluated.earned.add("iron_will");
      if (current) setResult(evaluated);
    })();
    return () => {
      current = false;
    };
  }, [client, runsVersion, handle]);
  return result;
}

/** The community record, asked once per visit; without a cloud client nothing is loading. */
function useGlobalStats(client: CloudClient | null): { stats: TitleGlobalStats | null; loading: boolean } {
  const [state, setState] = useState({ stats: null as TitleGlobalStats | null, loading: client !== null });
  useEffect(() => {
    if (!client) return;
    let current = true;
    void fetchTitleGlobalStats(client).then((stats) => {
      if (current) setState({ stats, loading: false });
    });
    return () => {
      current = false;
    };
  }, [client]);
  return state;
}

export function AchievementsPage({ client = supabase }: { client?: CloudClient | null }) {
  const { t } = useTranslation();
  const runsVersion = useAppContext()?.runsVersion ?? 0;
  const handle = useAuth().profile?.handle ?? null;
  const result = useEvaluation(client, runsVersion, handle);
  const global = useGlobalStats(client);
  const total = ACHIEVEMENTS.length;
  const earnedCount = result?.earned.size ?? 0;

  return (
    <div data-testid="achievements-page" className="flex flex-col gap-5">
      {/* The scroll area pads its top; the header sticks above that padding, at the very edge. */}
      <header className="sticky -top-3 z-10 -mx-6 -mt-3 border-b border-gray-800 bg-gray-900 px-6 pt-3 pb-3">
        <div className="flex items-end gap-4">
          <div className="min-w-0 flex-1">
            <h1 className="flex items-center gap-2 text-xl font-semibold">
              <Trophy size={20} className="text-amber-400" aria-hidden />
              {t("achievements.page_title", NS)}
            </h1>
            <p data-testid="achievements-progress" className="mt-0.5 text-sm text-gray-400">
              {result ? t("achievements.progress", { ...NS, earned: earnedCount, total }) : NBSP}
            </p>
          </div>
          <div className="w-40 shrink-0 text-[10px] font-semibold tracking-wider text-gray-500 uppercase">
            {t("achievements.community_rate", NS)}
          </div>
        </div>
        <div className="mt-2 h-1 overflow-hidden rounded bg-gray-800">
          <div className="h-full rounded bg-amber-400" style={{ width: `${(earnedCount / total) * 100}%` }} />
        </div>
      </header>
      {ACHIEVEMENT_TIERS.map((tier) => {
        const members = ACHIEVEMENTS.filter((a) => a.tier === tier);
        if (members.length === 0) return null;
        if (!result) {
          return (
            <section key={tier} className="flex flex-col gap-2">
              <Skeleton className="h-4 w-24" />
              {[0, 1, 2].map((row) => (
                <Skeleton key={row} className="h-14 w-full" />
              ))}
            </section>
          );
        }
        return (
          <section key={tier} data-tier={tier} className="flex flex-col gap-2">
            <h2 className={`text-sm font-semibold ${ACHIEVEMENT_TIER_STYLES[tier].text}`}>{t(`achievements.tier_${tier}`, NS)}</h2>
            {members.map((achievement) => (
              <AchievementCard
                key={achievement.id}
                titleId={achievement.id}
                tier={tier}
                earned={result.earned.has(achievement.id)}
                progress={result.progress.get(achievement.id)}
                globalStats={global.stats}
                globalLoading={global.loading}
                labels={{
                  title: t(`achievements.title_${achievement.id}`, NS),
                  description: t(`achievements.desc_${achievement.id}`, NS),
                  players: (count) => t("achievements.players", { ...NS, count }),
                }}
              />
            ))}
          </section>
        );
      })}
    </div>
  );
}
