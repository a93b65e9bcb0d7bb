// Entity pictures with their fallbacks. An absent address shows the fallback at once, with
// no request; a failed load is remembered for the component's lifetime.
import { CircleHelp, FlaskConical, WandSparkles } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useEntityCatalogue } from "./catalogueContext";
import { CardTypeIcon } from "./glyphs";
import { pick } from "./rarity";

export const CARD_RARITY_RING_COLORS: Readonly<Record<string, string>> = Object.freeze({
  basic: "#6b7280",
  common: "#6b7280",
  uncommon: "#6b8abf",
  rare: "#d4a84b",
  special: "#34d399",
});

export function CardImage({
  cardId,
  buildId,
  width = 32,
  height = 24,
  className = "",
}: {
  cardId: string;
  buildId?: string | null;
  width?: number;
  height?: number;
  className?: string;
}) {
  const cat = useEntityCatalogue();
  const [failed, setFailed] = useState(false);
  const url = cat.cardImageUrl(cardId);
  const ring = pick(CARD_RARITY_RING_COLORS, cat.cardRarity(cardId), "#6b7280");
  const box = { width, height, boxShadow: `inset 0 0 0 1.5px ${ring}` };
  if (!url || failed) {
    return (
      <span
        data-fallback="card"
        className={`inline-flex shrink-0 items-center justify-center overflow-hidden rounded bg-gray-700/60 ${className}`}
        style={box}
      >
        <CardTypeIcon type={cat.cardType(cardId, buildId)} size={Math.round(0.65 * Math.min(width, height))} />
      </span>
    );
  }
  return (
    <span className={`relative inline-block shrink-0 overflow-hidden rounded ${className}`} style={{ width, height }}>
      <img src={url} alt="" loading="lazy" className="h-full w-full object-cover" onError={() => setFailed(true)} />
      <span className="pointer-events-none absolute inset-0 rounded" style={{ boxShadow: box.boxShadow }} />
    </span>
  );
}

export function RelicIcon({
  relicId,
  character,
  size = 24,
  className = "",
}: {
  relicId: string;
  character?: string | null;
  size?: number;
  className?: string;
}) {
  const cat = useEntityCatalogue();
  const [characterFailed, setCharacterFailed] = useState(false);
  const [plainFailed, setPlainFailed] = useState(false);
  const characterUrl = character && !characterFailed ? cat.relicImageUrl(relicId, character) : null;
  const url = characterUrl ?? (plainFailed ? null : cat.relicImageUrl(relicId));
  if (!url) {
    return (
      <CircleHelp data-fallback="relic" size={size} className={`shrink-0 text-gray-500 ${className}`} aria-hidden />
    );
  }
  return (
    <img
      key={url}
      src={url}
      alt=""
      loading="lazy"
      width={size}
      height={size}
      className={`shrink-0 object-contain ${className}`}
      onError={() => (characterUrl ? setCharacterFailed(true) : setPlainFailed(true))}
    />
  );
}

/** A picture at `url`, or `fallback` while there is no address or once the load failed. */
function PictureOr({ url, size, className, fallback }: { url: string | null; size: number; className: string; fallback: ReactNode }) {
  const [failed, setFailed] = useState(false);
  if (!url || failed) return fallback;
  return (
    <img
      src={url}
      alt=""
      loading="lazy"
      width={size}
      height={size}
      className={`shrink-0 ${className}`}
      onError={() => setFailed(true)}
    />
  );
}

export function PotionImage({
  potionId,
  size = 24,
  className = "",
}: {
  potionId: string;
  size?: number;
  className?: string;
}) {
  const cat = useEntityCatalogue();
  return (
    <PictureOr
      url={cat.potionImageUrl(potionId)}
      size={size}
      className={`object-contain ${className}`}
      fallback={<FlaskConical data-fallback="potion" size={size} className={`shrink-0 text-teal-300 ${className}`} aria-hidden />}
    />
  );
}

export function EnchantmentIcon({
  enchantmentId,
  size = 16,
  className = "",
}: {
  enchantmentId: string;
  size?: number;
  className?: string;
}) {
  const cat = useEntityCatalogue();
  return (
    <PictureOr
      url={cat.enchantmentImageUrl(enchantmentId)}
      size={size}
      className={className}
      fallback={
        <WandSparkles data-fallback="enchantment" size={size} className={`shrink-0 text-purple-400 ${className}`} aria-hidden />
      }
    />
  );
}

/** Fetches pictures into the browser cache so an opening tooltip shows them at once. */
export function preloadImages(urls: (string | null | undefined)[]): void {
  for (const url of urls) {
    if (!url) continue;
    const image = new Image();
    image.src = url;
  }
}
