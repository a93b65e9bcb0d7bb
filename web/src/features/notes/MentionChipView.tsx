/* eslint-disable varn/no-literal-text -- the remove button's accessible name is English in every language */
// A mention inside the editor: the entity's picture and the label it was made with.
import { NodeViewWrapper, type ReactNodeViewProps } from "@tiptap/react";
import { Skull, X } from "lucide-react";
import { CardImage, PotionImage, rarityTextClass, RelicIcon, useEntityCatalogue } from "../../ui";
import { mentionRarity } from "./mentionCatalogue";

function MentionIcon({ entityType, entityId }: { entityType: string; entityId: string }) {
  switch (entityType) {
    case "card":
      return <CardImage cardId={entityId} width={24} height={18} />;
    case "relic":
      return <RelicIcon relicId={entityId} size={18} />;
    case "potion":
      return <PotionImage potionId={entityId} size={18} />;
    case "monster":
      return <Skull size={14} aria-hidden />;
    default:
      return null;
  }
}

export function MentionChipView({ node, deleteNode }: ReactNodeViewProps) {
  const catalogue = useEntityCatalogue();
  const entityType = String(node.attrs.entityType ?? "");
  const entityId = String(node.attrs.entityId ?? "");
  const label = (node.attrs.label as string | null) || catalogue.entityName(entityId);
  return (
    <NodeViewWrapper
      as="span"
      data-mention-chip={entityType}
      className={`group inline-flex items-center gap-1 rounded bg-gray-500/15 px-1 align-middle font-medium ${rarityTextClass(mentionRarity(entityType, entityId))}`}
    >
      <MentionIcon entityType={entityType} entityId={entityId} />
      <span>{label}</span>
      <button
        type="button"
        tabIndex={-1}
        aria-label="Remove"
        onClick={() => deleteNode()}
        className="hidden h-3.5 w-3.5 items-center justify-center rounded-full bg-gray-600 text-gray-100 group-hover:inline-flex"
      >
        <X size={10} />
      </button>
    </NodeViewWrapper>
  );
}
