import { currentWindow, invoke } from "../../native";

/**
 * Answers a "close-requested" event: acknowledge first (the native watchdog quits after
 * 3 s otherwise), then apply the stored close behaviour. Any failure asks the user.
 */
export async function handleCloseRequest(showDialog: () => void): Promise<void> {
  try {
    await invoke("ack_close_request");
    const behavior = await invoke("get_close_behavior");
    if (behavior === "minimize") await currentWindow.hide();
    else if (behavior === "quit") await invoke("force_quit");
    else showDialog();
  } catch {
    showDialog();
  }
}
