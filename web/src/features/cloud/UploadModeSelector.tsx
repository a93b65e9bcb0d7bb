import { EyeOff, Globe, WifiOff } from "lucide-react";
import { ChoiceCards, type ChoiceTone } from "../../ui";
import { useTranslation } from "../../i18n/react";
import type { UploadMode } from "./profile";

export const UPLOAD_MODE_OPTIONS: readonly { value: UploadMode; icon: typeof Globe; tone: ChoiceTone }[] = [
  { value: "public", icon: Globe, tone: "emerald" },
  { value: "anonymous", icon: EyeOff, tone: "blue" },
  { value: "private", icon: WifiOff, tone: "gray" },
];

export function UploadModeSelector({
  value,
  onChange,
  disabled = false,
}: {
  value: UploadMode;
  onChange: (mode: UploadMode) => void;
  disabled?: boolean;
}) {
  const { t } = useTranslation();
  const options = UPLOAD_MODE_OPTIONS.map(({ value: mode, icon: Icon, tone }) => ({
    value: mode,
    tone,
    icon: <Icon size={16} />,
    title: t(`upload_mode.${mode}`),
    description: t(`upload_mode.${mode}_desc`),
  }));
  // A form of its own scopes the radio group: the onboarding dialog and the account page behind
  // it both show one named "upload_mode", and one document-wide group would make them fight.
  return (
    <form onSubmit={(event) => event.preventDefault()}>
      <ChoiceCards name="upload_mode" options={options} value={value} onChange={onChange} disabled={disabled} />
    </form>
  );
}
