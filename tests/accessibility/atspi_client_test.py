#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the real window program as a screen reader does: through AT-SPI
only, under a private X server, D-Bus session and accessibility registry.

  atspi_client_test.py <Tessaplex> <tessaplex-cli>

Every showing control of every window must have a name; the list of them is
printed. Exits 0 when all steps pass, 1 with the failed step, 77 (skipped)
when Xvfb, dbus-run-session or pyatspi is missing.
"""

import os
import shutil
import subprocess
import sys
import time

SKIP = 77
SESSION_MARK = "TESSAPLEX_ATSPI_SESSION"

# A German text of our own, long enough for the analysis to find the key.
PLAIN_TEXT = [
    "Der Zug nach Norden hielt an jedem kleinen Bahnhof, und an jedem stieg",
    "niemand aus. Die Schaffnerin ging durch die leeren Wagen, zaehlte die",
    "Koffer im Gepaeckfach und schrieb die Zahl in ein duennes Heft. Draussen",
    "zogen Felder vorbei, dann ein Wald, dann wieder Felder mit grauen Steinen.",
    "Als es dunkel wurde, schaltete sie das Licht ein und setzte sich in das",
    "letzte Abteil. Dort lag eine Zeitung vom vorigen Sommer, mit einem Bild",
    "von einem Fest am See. Sie las jede Zeile zweimal, bis der Zug am Ende",
    "der Strecke hielt und der Lokfuehrer an die Scheibe klopfte.",
]
KEY = "SCHNEE"
START_NUMBER = "4711"
MAIN_TITLE = "Vigenère-Verschlüsselung"

# The roles a user operates or reads as one control; each must be named.
CONTROL_ROLES = None  # filled once pyatspi is imported


class Failure(Exception):
    pass


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


def enter_session():
    """Re-runs this script inside a fresh D-Bus session, once."""
    if os.environ.get(SESSION_MARK):
        return
    for tool in ("Xvfb", "dbus-run-session"):
        if not shutil.which(tool):
            skip(tool + " is missing (scripts/setup.sh installs it)")
    probe = subprocess.run([sys.executable, "-c", "import pyatspi"], capture_output=True)
    if probe.returncode != 0:
        skip("pyatspi is missing for " + sys.executable + " (package python3-pyatspi)")
    env = dict(os.environ, **{SESSION_MARK: "1"})
    os.execvpe("dbus-run-session", ["dbus-run-session", "--", sys.executable] + sys.argv, env)


def start_x_server():
    """Starts Xvfb on a free display; returns the process and the display."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        skip("Xvfb did not start")
    return server, ":" + number


def wait_for(what, probe, seconds=20.0):
    deadline = time.monotonic() + seconds
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("waited %.0f s in vain for %s" % (seconds, what))
        time.sleep(0.1)


def descendants(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    # The cells of a table or list are its content, not controls; walking
    # them over the bus would take most of the test's time.
    if role_of(node) in ("table", "tree table", "list", "list box"):
        return
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from descendants(child, depth + 1)


def role_of(node):
    return node.getRoleName()


def is_showing(node):
    import pyatspi
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(root, role_names, name=None):
    for node in descendants(root):
        if role_of(node) in role_names and (name is None or node.name == name):
            return node
    return None


def find_all(root, role_names):
    return [node for node in descendants(root) if role_of(node) in role_names]


def windows_of(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def window(app, title, seconds=20.0):
    def probe():
        for win in windows_of(app):
            if win.name == title and is_showing(win):
                return win
        return None
    return wait_for('the window "%s"' % title, probe, seconds)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def press(node, what):
    """Runs the node's press action; returns the seconds the call took."""
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    index = next((i for i, n in enumerate(names) if n in ("press", "click", "toggle")), 0)
    if action.nActions == 0:
        raise Failure(what + " has no action")
    began = time.monotonic()
    action.doAction(index)
    return time.monotonic() - began


def menu_item(main, *path):
    node = find(main, ("menu bar",))
    if node is None:
        raise Failure("the main window has no menu bar")
    for step in path:
        found = None
        for child in descendants(node):
            if child is not node and child.name == step and role_of(child).endswith("menu item") or (
                    child is not node and child.name == step and role_of(child) == "menu"):
                found = child
                break
        if found is None:
            raise Failure("no menu item " + " › ".join(path))
        node = found
    return node


def choose(main, *path):
    took = press(menu_item(main, *path), " › ".join(path))
    if took > 5:
        raise Failure("%s kept the caller waiting %.1f s" % (" › ".join(path), took))


def button(win, name):
    node = find(win, ("push button",), name)
    if node is None:
        raise Failure('no button "%s" in %s' % (name, win.name))
    return node


def answer(app, title, button_name):
    """Waits for the box `title`, presses `button_name`; returns its texts."""
    box = window(app, title)
    print("Controls of the box %s:" % title)
    named_controls(app, title)
    texts = [n.name for n in descendants(box) if role_of(n) == "label" and n.name]
    press(button(box, button_name), button_name)
    return texts


def named_controls(app, title_filter=None):
    """(window, role, name) of every showing control; fails on a nameless one."""
    listed = []
    nameless = []
    for win in windows_of(app):
        if not is_showing(win) or (title_filter and win.name != title_filter):
            continue
        for node in descendants(win):
            role = role_of(node)
            menu = role.endswith("menu item") or role == "menu"
            if role not in CONTROL_ROLES or not (menu or is_showing(node)):
                continue
            entry = (win.name, role, node.name)
            (listed if node.name else nameless).append(entry)
    for entry in listed:
        print("  %s | %s | %s" % entry)
    if nameless:
        raise Failure("controls without a name: " + "; ".join("%s | %s" % e[:2] for e in nameless))
    return listed


def cli(program, *args, stdin=b""):
    done = subprocess.run([program] + list(args), input=stdin, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise Failure("tessaplex-cli %s failed: %s" % (" ".join(args), done.stderr.decode("utf-8", "replace")))
    return done.stdout.decode("cp1252")


def lines(text):
    return text.replace("\r\n", "\n").rstrip("\n").split("\n")


def run(program, cli_program):
    import pyatspi
    global CONTROL_ROLES
    CONTROL_ROLES = {
        "push button", "text", "entry", "password text", "list", "list box", "table", "tree table",
        "page tab", "spin button", "combo box", "check box", "radio button", "menu item",
        "check menu item", "radio menu item", "menu", "image", "chart", "slider", "link",
    }
    process = subprocess.Popen([program], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def the_app():
            for index in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(index)
                try:
                    if candidate is not None and candidate.get_process_id() == process.pid:
                        return candidate
                except Exception:
                    continue
            return None
        app = wait_for("the program on the accessibility bus", the_app, 30)
        main = window(app, MAIN_TITLE)

        print("Controls of the main window (window | role | name):")
        named_controls(app, MAIN_TITLE)
        fields = {name: find(main, ("text",), name)
                  for name in ("Schlüsselwort", "Original", "verschlüsselte Datei")}
        for name, field in fields.items():
            if field is None:
                raise Failure('no text field named "%s"' % name)

        fields["Original"].queryEditableText().setTextContents("\n".join(PLAIN_TEXT) + "\n")
        fields["Schlüsselwort"].queryEditableText().setTextContents(KEY)

        choose(main, "Codierungsart", "verschlüsseln")
        choose(main, "Alphabet", "Erweitert zufällig")
        box = window(app, "Zufallsalfabet")
        print("Controls of the start number box:")
        named_controls(app, "Zufallsalfabet")
        entry = find(box, ("text", "entry"), "Gib die Startzahl ein")
        if entry is None:
            raise Failure('the start number box has no field named "Gib die Startzahl ein"')
        entry.queryEditableText().setTextContents(START_NUMBER)
        press(button(box, "OK"), "OK")
        shown = answer(app, "Tessaplex", "OK")
        alphabets = cli(cli_program, "alphabet", "-a", "extended-random", "-s", START_NUMBER)
        if lines("\n".join(shown)) != lines(alphabets):
            raise Failure("the message shows %r, tessaplex-cli gives %r" % (shown, alphabets))

        choose(main, "Start")
        output = fields["verschlüsselte Datei"]
        wait_for("the output", lambda: text_of(output).strip())
        expected = cli(cli_program, "encrypt", "-a", "extended-random", "-s", START_NUMBER, "-k", KEY,
                       stdin=("\r\n".join(PLAIN_TEXT) + "\r\n").encode("cp1252"))
        if lines(text_of(output)) != lines(expected):
            raise Failure("the output field holds %r, tessaplex-cli gives %r" % (text_of(output), expected))
        print("Start through AT-SPI gives the cipher text of tessaplex-cli.")

        read_analysis(app, main, fields, output)

        choose(main, "Hilfe", "Tips")
        tips = window(app, "Anleitung")
        print("Controls of the instructions window:")
        named_controls(app, "Anleitung")
        memo = find(tips, ("text",), "Hinweise zum Verfahren")
        if memo is None or "Vigenèretafel" not in text_of(memo) or "UDUIGYVNAELWVOTPF" not in text_of(memo):
            raise Failure("the instructions cannot be read")
        print("The instructions read: %r ..." % text_of(memo)[:60])

        # A client can press the menu while a help window is open, as it does
        # not go through the keyboard or the mouse.
        choose(main, "Hilfe", "Info")
        window(app, "Über das Programm")
        print("Controls of the about window:")
        named_controls(app, "Über das Programm")
        credit = find(window(app, "Über das Programm"), ("link",))
        if credit is None:
            raise Failure("the about window has no link")
        press(credit, credit.name)
        window(app, "Der Autor")
        print("Controls of the author window:")
        named_controls(app, "Der Autor")

        # The help windows have only their title bars to close them, which a
        # client cannot press; Beenden ends the program with them open.
        choose(main, "Datei", "Beenden")
        question = answer(app, "Bestätigung", "Ja")
        if "Willst du wirklich beenden?" not in question:
            raise Failure("the close question reads %r" % question)
        answer(app, "Information", "OK")
        try:
            code = process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after Beenden was confirmed")
        if code != 0:
            raise Failure("the program ended with %d" % code)
        print("Beenden, Ja, OK: the program ended with 0.")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def read_analysis(app, main, fields, output):
    """Knacken on the cipher text: reads the key found and its confidence."""
    fields["Original"].queryEditableText().setTextContents(text_of(output))
    choose(main, "Schlüsselwort", "knacken …")
    analysis = window(app, "Schlüssel knacken")
    try:
        key_label = wait_for("the key found", lambda: analysis_key(analysis), 60)
    except Failure:
        print("The analysis window shows: %r" % [(role_of(n), n.name) for n in descendants(analysis)
                                                  if is_showing(n) and n.name][:60])
        raise
    # Each page in turn, as its tab is pressed; the charts say what they show.
    for page, sign in (("Friedman", "Friedman-Diagramm"), ("Kasiski", "Kasiski-Diagramm"),
                       ("Spalten", "Spalten-Diagramm"), ("Ergebnis", "Die besten Schlüssel"),
                       ("Suche", "Startzahl suchen")):
        tab = find(analysis, ("page tab",), page)
        if tab is None:
            raise Failure("the analysis window has no page " + page)
        press(tab, page)
        wait_for("the page " + page, lambda: any(
            n.name == sign and is_showing(n) for n in descendants(analysis)))
        print("Controls of the analysis window, page %s:" % page)
        named_controls(app, "Schlüssel knacken")
        for chart in find_all(analysis, ("table",)):
            if is_showing(chart) and chart.name.endswith("-Diagramm"):
                rows = chart.queryTable().nRows
                if not chart.description or rows == 0:
                    raise Failure("the %s says nothing of what it shows" % chart.name)
                print("  %s: %s (%d rows of values)" % (chart.name, chart.description, rows))
    print("The analysis window names the key %r (%s)." % key_label)
    if key_label[0] != KEY:
        raise Failure("the analysis found %r, not %r" % (key_label[0], KEY))
    press(button(analysis, "Übernehmen"), "Übernehmen")
    wait_for("the key in the key field", lambda: text_of(fields["Schlüsselwort"]).strip() == KEY)
    # The output's label now reads "entschlüsselte Datei", and so does its name.
    wait_for('the output field named "entschlüsselte Datei"', lambda: output.name == "entschlüsselte Datei")


def analysis_key(analysis):
    """(key, confidence) once the analysis window shows them, else None:
    the key is the text after the label "Schlüssel:", the confidence the
    status line "Bester Schlüssel mit … Gewissheit."."""
    nodes = [n for n in descendants(analysis) if role_of(n) == "label"]
    names = [n.name for n in nodes]
    status = next((n for n in names if "Bester Schlüssel mit" in n), None)
    if status is None or "Schlüssel:" not in names:
        return None
    after = names.index("Schlüssel:") + 1
    key = names[after] if after < len(names) else ""
    return (key, status) if key else None


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    enter_session()
    server, display = start_x_server()
    os.environ["DISPLAY"] = display
    os.environ.pop("QT_QPA_PLATFORM", None)
    try:
        began = time.monotonic()
        run(sys.argv[1], sys.argv[2])
        print("AT-SPI client test passed in %.1f s." % (time.monotonic() - began))
        return 0
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
