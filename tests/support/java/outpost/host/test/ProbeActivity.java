package outpost.host.test;

/** A host activity for tests of the bridge: it keeps what it was asked, and fails on request. */
public final class ProbeActivity {
  public int calls;
  public String last = "";

  public void take(String s, int i, float f, boolean b) {
    calls++;
    last = s + "|" + i + "|" + f + "|" + b;
  }

  public void take(String s) {
    calls++;
    last = s;
  }

  public int count() {
    return ++calls;
  }

  public String echo(String s) {
    calls++;
    last = s;
    return s;
  }

  public void fail() {
    calls++;
    throw new IllegalStateException("probe failure");
  }

  public static void shared() {}
}
