package outpost.host;

/**
 * Where the game finds the activity hosting it, and its way back in.
 *
 * <p>The game reads {@link #currentActivity} before every call and calls the activity's methods
 * by name; the host answers through {@link #sendMessage}, which queues a named message for a
 * scene object. The game delivers it on its main thread between two frames, so this may be
 * called from any Java thread.
 */
public final class ActivityBridge {
  /** The activity hosting the game; null while there is none. */
  public static volatile Object currentActivity;

  private ActivityBridge() {}

  /** Queues the named message {@code method(arg)} for the scene object {@code objectName}. */
  public static native void sendMessage(String objectName, String method, String arg);
}
