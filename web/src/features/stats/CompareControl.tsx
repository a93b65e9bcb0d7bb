// The header's comparison control: the switch while comparison is available, else a locked
// button with a pitch that leads to the account page.
import { useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { Lock, Users } from "lucide-react";
import { useTranslation } from "../../i18n/react";
import { Switch } from "../../ui";

interface CompareControlProps {
  available: boolean;
  signedIn: boolean;
  checked: boolean;
  onChange: (checked: boolean) => void;
  loading: boolean;
}

export function CompareControl({ available, signedIn, checked, onChange, loading }: CompareControlProps) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const outside = (event: MouseEvent) => {
      if (box.current && !box.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener("mousedown", outside);
    return () => document.removeEventListener("mousedown", outside);
  }, [open]);

  if (available) {
    return (
      <Switch
        checked={checked}
        onChange={onChange}
        loading={loading}
        label={t("filter.compare_community")}
        icon={<Users size={14} />}
      />
    );
  }
  return (
    <div ref={box} className="relative">
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
        className="flex items-center gap-1.5 rounded-md border border-gray-700 bg-gray-800 px-2.5 py-1.5 text-xs whitespace-nowrap text-gray-500 opacity-70 hover:opacity-100"
      >
        <Lock size={13} />
        {t("filter.compare_community")}
      </button>
      {open && (
        <div
          role="dialog"
          className="absolute top-full right-0 z-30 mt-2 w-64 rounded-lg border border-gray-700 bg-gray-800 p-3 text-sm text-gray-300 shadow-xl"
        >
          <p className="mb-3">{t("filter.compare_community_pitch")}</p>
          <button
            type="button"
            onClick={() => {
              setOpen(false);
              void navigate("/account");
            }}
            className="w-full rounded bg-emerald-600 px-3 py-1.5 text-xs font-medium text-white hover:bg-emerald-500"
          >
            {t(signedIn ? "filter.compare_community_cta_anonymous" : "filter.compare_community_cta_signup")}
          </button>
        </div>
      )}
    </div>
  );
}
