// A monster (or every monster of an encounter) as cards with HP and moves.
import { Shield, Sword } from "lucide-react";
import type { ReactNode } from "react";
import { useEntityCatalogue, type EntityMonster, type EntityMonsterMove } from "./catalogueContext";
import { HoverTooltip } from "./HoverTooltip";
import { preloadImages } from "./pictures";
import { MONSTER_TYPE_BADGE_STYLES, pick } from "./rarity";
import { BetaBadge } from "./tooltipCards";

export interface MonsterLabels {
  hp?: string;
  attacks?: string;
  moves?: string;
  type_boss?: string;
  type_elite?: string;
  type_normal?: string;
}

type MonsterProps = {
  monsterId: string;
  ascension?: number | null;
  gameNames?: Record<string, string>;
  powerNames?: Record<string, string>;
  labels?: MonsterLabels;
};

const own = (map: Record<string, string> | undefined, key: string) =>
  map && Object.hasOwn(map, key) ? map[key] : undefined;

export function PowerChip({
  power,
  powerNames = {},
}: {
  power: { power_id: string; amount: number | null; target: string };
  powerNames?: Record<string, string>;
}) {
  const cat = useEntityCatalogue();
  const color = cat.powerType(power.power_id) === "buff" ? "text-emerald-400" : "text-orange-400";
  const image = cat.powerImageUrl(power.power_id);
  const amount =
    power.amount === null || power.amount === undefined
      ? null
      : power.amount > 0
        ? `+${power.amount}`
        : String(power.amount);
  return (
    <span className={`inline-flex items-center gap-1 ${color}`} data-power={power.power_id}>
      {image ? <img src={image} alt="" width={12} height={12} loading="lazy" /> : null}
      {amount !== null ? <span>{amount}</span> : null}
      <span>{own(powerNames, power.power_id) || power.power_id}</span>
      {/* The marker of a power aimed at the player is English in every language. */}
      {power.target === "player" ? <span className="text-[9px] text-gray-500">(you)</span> : null}
    </span>
  );
}

function MoveEffects({
  move,
  useAscension,
  powerNames,
}: {
  move: EntityMonsterMove;
  useAscension: boolean;
  powerNames?: Record<string, string>;
}) {
  const effects: ReactNode[] = [];
  if (move.damage) {
    const value = useAscension && move.damage.ascension != null ? move.damage.ascension : move.damage.normal;
    if (value != null) {
      effects.push(
        <span key="damage" className="inline-flex items-center gap-0.5 text-red-400" data-effect="damage">
          {move.damage.hit_count ? `${value}×${move.damage.hit_count}` : value}
          <Sword size={11} aria-hidden />
        </span>,
      );
    }
  }
  if (move.block != null) {
    effects.push(
      <span key="block" className="inline-flex items-center gap-0.5 text-sky-400" data-effect="block">
        {move.block}
        <Shield size={11} aria-hidden />
      </span>,
    );
  }
  if (move.heal != null) {
    effects.push(
      <span key="heal" className="text-green-400" data-effect="heal">
        {`heal ${move.heal}`}
      </span>,
    );
  }
  (move.powers ?? []).forEach((p, i) => effects.push(<PowerChip key={`p${i}`} power={p} powerNames={powerNames} />));
  if (!effects.length) {
    return move.intent ? <span className="text-[10px] italic text-gray-500">{move.intent}</span> : null;
  }
  return <div className="flex flex-wrap gap-x-1.5 text-xs">{effects}</div>;
}

function MonsterCard({
  monster,
  ascension,
  gameNames,
  powerNames,
  labels = {},
}: Omit<MonsterProps, "monsterId"> & { monster: EntityMonster }) {
  const cat = useEntityCatalogue();
  const useAscension = ascension != null && ascension >= 8;
  const name = own(gameNames, `MONSTER.${monster.key}`) || monster.name;
  const type = monster.type ?? "normal";
  const typeLabel =
    type === "boss"
      ? (labels.type_boss ?? "Boss")
      : type === "elite"
        ? (labels.type_elite ?? "Elite")
        : type === "normal"
          ? (labels.type_normal ?? "Normal")
          : type;
  const min = useAscension ? (monster.min_hp_ascension ?? monster.min_hp) : monster.min_hp;
  const max = useAscension ? (monster.max_hp_ascension ?? monster.max_hp) : monster.max_hp;
  const image = monster.image_url ? cat.monsterImageUrl(monster) : null;
  const showHp = !(min == null && max == null) && min !== 9999;
  return (
    <div
      className="w-[200px] overflow-hidden rounded-lg border border-gray-700 bg-gray-900 shadow-lg"
      data-monster={monster.key}
    >
      {image ? (
        <div className="flex justify-center bg-gray-800">
          <img src={image} alt={name} loading="lazy" className="max-h-24 object-contain" />
        </div>
      ) : null}
      <div className="space-y-1.5 p-2.5">
        <div className="flex items-center gap-1.5">
          <span className="truncate text-sm font-medium text-gray-100">{name}</span>
          <BetaBadge entityType="monsters" entityId={monster.key} />
          <span
            className={`ml-auto shrink-0 rounded border px-1.5 text-[10px] ${pick(MONSTER_TYPE_BADGE_STYLES, type, MONSTER_TYPE_BADGE_STYLES.normal!)}`}
          >
            {typeLabel}
          </span>
        </div>
        {showHp ? (
          <div className="text-xs" data-hp-range>
            <span className="text-gray-500">{labels.hp ?? "HP"}</span>{" "}
            <span className="font-medium tabular-nums text-red-400">
              {min == null ? max : max == null || max === min ? min : `${min}–${max}`}
            </span>
            {useAscension && monster.min_hp_ascension != null ? (
              <span className="ml-1.5 text-[10px] text-amber-400/70">{`A${ascension}+`}</span>
            ) : null}
          </div>
        ) : null}
        {monster.moves?.length ? (
          <div className="space-y-1">
            <div className="text-[10px] uppercase tracking-wider text-gray-500">
              {labels.moves ?? labels.attacks ?? "Moves"}
            </div>
            {monster.moves.map((move) => (
              <div key={move.id}>
                <div className="text-xs font-medium text-gray-300">{move.name}</div>
                <div className="pl-2">
                  <MoveEffects move={move} useAscension={useAscension} powerNames={powerNames} />
                </div>
              </div>
            ))}
          </div>
        ) : null}
      </div>
    </div>
  );
}

export function Monster({ monsterId, ...rest }: MonsterProps) {
  const cat = useEntityCatalogue();
  const monsters = cat.monstersForEncounter(monsterId);
  if (!monsters.length) return null;
  return (
    <div className="flex gap-2">
      {monsters.map((m) => (
        <MonsterCard key={m.key} monster={m} {...rest} />
      ))}
    </div>
  );
}

export function MonsterHoverTooltip({ children, ...props }: MonsterProps & { children?: ReactNode }) {
  const cat = useEntityCatalogue();
  const monsters = cat.monstersForEncounter(props.monsterId);
  if (!monsters.length) return <>{children}</>;
  return (
    <HoverTooltip
      content={<Monster {...props} />}
      onHoverStart={() => preloadImages(monsters.map((m) => cat.monsterImageUrl(m)))}
    >
      {children}
    </HoverTooltip>
  );
}
