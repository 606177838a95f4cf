package outpost.host;

import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * A stand-in for the phone's hosting activity on desktop runs: it answers the methods the game
 * calls by name, says on standard output what it was asked (one line per call), and completes
 * every rewarded action it is asked for, a short delay later, from a thread of its own.
 *
 * <p>System properties: {@code outpost.host.rewardDelayMs} (default 500), the time a "watched"
 * rewarded video takes; {@code outpost.host.echo} (default true), whether calls are printed.
 */
public final class DesktopActivity {
  static final String GAME_OBJECT = "AndroidObj";
  static final String REWARD_CALLBACK = "AdSuccessCallBack";

  private final long rewardDelayMillis = Long.getLong("outpost.host.rewardDelayMs", 500);
  private final boolean echo = Boolean.parseBoolean(System.getProperty("outpost.host.echo", "true"));
  private final Map<String, Integer> asked = new HashMap<>();
  private final ScheduledExecutorService rewards =
      Executors.newSingleThreadScheduledExecutor(
          r -> {
            Thread t = new Thread(r, "outpost-host-rewards");
            t.setDaemon(true); // a pending reward never keeps the game's process alive
            return t;
          });

  /** Makes a new desktop activity the current one. */
  public static void launch() {
    ActivityBridge.currentActivity = new DesktopActivity();
  }

  /** The interstitial hook. */
  public void chaping() {
    ask("chaping()");
  }

  /** A rewarded video for the action {@code type}; success is reported back to the game. */
  public void GameVideo1(String type) {
    ask("GameVideo1(" + type + ")");
    if (rewardDelayMillis <= 0) {
      // At once: the game takes it between its next frames, however busy the machine is.
      ActivityBridge.sendMessage(GAME_OBJECT, REWARD_CALLBACK, type);
      return;
    }
    rewards.schedule(
        () -> ActivityBridge.sendMessage(GAME_OBJECT, REWARD_CALLBACK, type),
        rewardDelayMillis,
        TimeUnit.MILLISECONDS);
  }

  public void ChaPing() {
    ask("ChaPing()");
  }

  public void KeFu() {
    ask("KeFu()");
  }

  public void MoreGame() {
    ask("MoreGame()");
  }

  public void Hide() {
    ask("Hide()");
  }

  public void QuitGame() {
    ask("QuitGame()");
  }

  /** How many times the call {@code call} (as printed, e.g. "GameVideo1(1)") was asked for. */
  public synchronized int timesAsked(String call) {
    return asked.getOrDefault(call, 0);
  }

  private void ask(String call) {
    synchronized (this) {
      asked.merge(call, 1, Integer::sum);
    }
    if (echo) System.out.println("host activity: " + call);
  }
}
