// The start-up dialogs: initialise, then lead the user to a ready configuration.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { type AppConfig, invoke, openRunFolderDialog } from "../../native";
import { errorText } from "../../common/errors";
import { useTranslation } from "../../i18n/react";
import { Button } from "../../ui";

export type LoaderPhase = "loading" | "choose_steam_id" | "choose_profile" | "no_steam_ids" | "error";

export function Loader({ onReady }: { onReady: (config: AppConfig) => void }) {
  const { t } = useTranslation();
  const [phase, setPhase] = useState<LoaderPhase>("loading");
  const [steamIds, setSteamIds] = useState<string[]>([]);
  const [profiles, setProfiles] = useState<string[]>([]);
  const [chosenSteamId, setChosenSteamId] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const initialized = useRef(false);

  const fail = (reason: unknown) => {
    setError(errorText(reason));
    setPhase("error");
  };

  useEffect(() => {
    // Once per mounted dialog, also when strict mode runs the effect twice.
    if (initialized.current) return;
    initialized.current = true;
    invoke("initialize").then((answer) => {
      switch (answer.status) {
        case "ready":
          onReady(answer.config);
          break;
        case "choose_steam_id":
          setSteamIds(answer.steam_ids);
          setPhase("choose_steam_id");
          break;
        case "choose_profile":
          setChosenSteamId(answer.steam_id);
          setProfiles(answer.profiles);
          setPhase("choose_profile");
          break;
        case "no_steam_ids":
          setPhase("no_steam_ids");
          break;
      }
    }, fail);
    // eslint-disable-next-line react-hooks/exhaustive-deps -- asks once per mounted dialog, whatever onReady is later
  }, []);

  const save = async (steamId: string, profile: string) => {
    setPhase("loading");
    try {
      onReady(await invoke("save_user_config", { steamId, profile }));
    } catch (reason) {
      fail(reason);
    }
  };

  const chooseSteamId = async (steamId: string) => {
    setPhase("loading");
    let found: string[];
    try {
      found = await invoke("get_profiles", { steamId });
    } catch (reason) {
      return fail(reason);
    }
    if (found.length === 1) return save(steamId, found[0]!);
    if (found.length === 0) return fail(`No profiles found for Steam ID ${steamId}.`);
    setChosenSteamId(steamId);
    setProfiles(found);
    setPhase("choose_profile");
  };

  const chooseFolder = async () => {
    try {
      const path = await openRunFolderDialog();
      if (path === null || path === undefined) return;
      setPhase("loading");
      setError(null);
      onReady(await invoke("save_custom_path", { path }));
    } catch (reason) {
      setError(errorText(reason));
      setPhase("no_steam_ids");
    }
  };

  switch (phase) {
    case "loading":
      return (
        <Screen>
          <div
            role="status"
            className="h-10 w-10 animate-spin rounded-full border-4 border-gray-600 border-t-emerald-400"
          />
          <p className="text-gray-300">{t("loader.initializing")}</p>
        </Screen>
      );
    case "choose_steam_id":
      return (
        <Choice
          title={t("loader.steam_title")}
          body={t("loader.steam_body")}
          items={steamIds.map((id) => ({
            key: id,
            onClick: () => void chooseSteamId(id),
            content: (
              <>
                <span className="block text-xs text-gray-400">{t("loader.steam_id_label")}</span>
                <span className="font-mono">{id}</span>
              </>
            ),
          }))}
        />
      );
    case "choose_profile":
      return (
        <Choice
          title={t("loader.profile_title")}
          body={t("loader.profile_body")}
          items={profiles.map((profile) => ({
            key: profile,
            onClick: () => void save(chosenSteamId ?? "", profile),
            content: <span className="font-mono">{profile}</span>,
          }))}
        />
      );
    case "no_steam_ids":
      return (
        <Screen>
          <Heading
            title={t("loader.no_steam_title")}
            body={t("loader.no_steam_body")}
          />
          {error && <p className="max-w-md text-center text-sm text-red-400">{error}</p>}
          <Button variant="primary" size="lg" onClick={() => void chooseFolder()} className="font-medium text-white">
            {t("loader.browse_folder")}
          </Button>
          <p className="text-xs text-gray-500">{t("loader.settings_hint")}</p>
        </Screen>
      );
    case "error":
      return (
        <Screen>
          <h1 className="text-xl font-semibold text-red-400">{t("loader.error_title")}</h1>
          <p className="max-w-md text-center text-sm text-gray-300">{error}</p>
        </Screen>
      );
  }
}

function Screen({ children }: { children: ReactNode }) {
  return (
    <div className="flex h-full flex-col items-center justify-center gap-4 bg-gray-900 p-6 text-gray-100">
      {children}
    </div>
  );
}

function Heading({ title, body }: { title: string; body: string }) {
  return (
    <>
      <h1 className="text-xl font-semibold">{title}</h1>
      <p className="max-w-md text-center text-sm text-gray-400">{body}</p>
    </>
  );
}

interface ChoiceItem {
  key: string;
  onClick: () => void;
  content: ReactNode;
}

function Choice({ title, body, items }: { title: string; body: string; items: ChoiceItem[] }) {
  return (
    <Screen>
      <Heading title={title} body={body} />
      <div className="flex w-80 flex-col gap-2">
        {items.map((item) => (
          <button
            key={item.key}
            type="button"
            onClick={item.onClick}
            className="rounded border border-gray-700 bg-gray-800 px-4 py-3 text-left hover:border-emerald-500 hover:bg-gray-700"
          >
            {item.content}
          </button>
        ))}
      </div>
    </Screen>
  );
}
