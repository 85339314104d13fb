#!/usr/bin/python3
"""The client as a screen reader meets it: merova runs on the X display of the test against
merova-sim, on a D-Bus session of its own with the accessibility bus, and each screen is read back
through AT-SPI (pyatspi) in English and in Turkish. On every screen each control a user can act on
(a button, a field, a list, anything that takes the focus) must have a non-empty name and a role
other than a bare container; the camera grid's tiles, the timeline's recorded ranges, the day
strip's days and the wall's tiles must be there as items with names.

Run it inside `dbus-run-session` with a display; `--report` prints the counts without failing.
With `--scale S --screen WxH` the client runs at QT_SCALE_FACTOR S on a screen of W x H and every
control must also lie inside the screen; `--screenshots DIR` saves each screen as a PNG.
The screens are reached through the bus itself (actions, focus) and keys sent with xdotool.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

WAIT_SECONDS = 60

TEXTS = {
    "en": {"login": "Login", "clips": "Clips", "camera": "Camera", "creator": "Create a Clip",
           "cancel": "Cancel", "settings": "Settings", "about": "About", "terms": "Membership",
           "close": "Close", "wall": "Live wall", "search": "Search cameras", "menu": "Menu",
           "play": "Play", "save": "Save", "being_cut": "is being cut", "segments": ("Passive", "Active")},
    "tr": {"login": "Giriş", "clips": "Klipler", "camera": "Kamera", "creator": "Klip Oluştur",
           "cancel": "İptal", "settings": "Ayarlar", "about": "Hakkında", "terms": "Üyelik",
           "close": "Kapat", "wall": "Canlı duvar", "search": "Kamera ara", "menu": "Menü",
           "play": "Oynat", "save": "Kaydet", "being_cut": "hazırlanıyor", "segments": ("Pasif", "Aktif")},
}

R = pyatspi
# What a user acts on, by role; anything else that takes the focus counts too.
ACTION_ROLES = {R.ROLE_PUSH_BUTTON, R.ROLE_TOGGLE_BUTTON, R.ROLE_CHECK_BOX, R.ROLE_RADIO_BUTTON,
                R.ROLE_COMBO_BOX, R.ROLE_PASSWORD_TEXT, R.ROLE_SPIN_BUTTON, R.ROLE_SLIDER,
                R.ROLE_MENU_ITEM, R.ROLE_LINK, R.ROLE_LIST_ITEM, R.ROLE_PAGE_TAB}
# Roles that say nothing about what a control is.
BARE_ROLES = {R.ROLE_FILLER, R.ROLE_PANEL, R.ROLE_UNKNOWN, R.ROLE_INVALID, R.ROLE_REDUNDANT_OBJECT}
CONTAINER_ROLES = {R.ROLE_FRAME, R.ROLE_WINDOW, R.ROLE_APPLICATION, R.ROLE_SCROLL_PANE}


def use_zone_where_the_day_is_half_over():
    """Puts merova-sim and the client into a time zone where the local day is half over (Etc/GMT-N
    lies N hours east of UTC): a run just after midnight still finds hours of today's recording."""
    hours_west = time.gmtime().tm_hour - 12
    os.environ["TZ"] = f"Etc/GMT{'-' if hours_west < 0 else '+'}{abs(hours_west)}"
    time.tzset()


class Failure(Exception):
    pass


def wait_for(what, condition, seconds=WAIT_SECONDS):
    """Polls the bus until the condition answers something true, within a bound."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            answer = condition()
        except Exception:  # the tree changes under the walk while a screen is rebuilt
            answer = None
        if answer:
            return answer
        time.sleep(0.2)
    raise Failure(f"timed out waiting for {what}")


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.childCount
    except Exception:
        return
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def showing(node):
    try:
        states = node.getState()
        return states.contains(R.STATE_SHOWING) and states.contains(R.STATE_VISIBLE)
    except Exception:
        return False


def actionable(node):
    try:
        role = node.getRole()
        states = node.getState()
    except Exception:
        return False
    if role in CONTAINER_ROLES:
        return False
    if role == R.ROLE_TEXT or role == R.ROLE_ENTRY:
        return states.contains(R.STATE_EDITABLE) or states.contains(R.STATE_FOCUSABLE)
    return role in ACTION_ROLES or states.contains(R.STATE_FOCUSABLE)


def describe(node):
    """The role and name, with the nearest named ancestor to tell where it is."""
    try:
        where = node.parent
        while where is not None and not (where.name or "").strip():
            where = where.parent
        inside = f" in {where.getRoleName()} '{where.name}'" if where is not None else ""
        return f"{node.getRoleName()} '{node.name}'{inside}"
    except Exception:
        return "?"


class DisplayRefused(BaseException):
    """The program could not connect to the X server; not caught by wait_for's polling."""


def display_answers():
    return subprocess.run(["xdpyinfo"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


class Client:
    def __init__(self, args, language):
        self.args = args
        self.language = language
        self.texts = TEXTS[language]
        self.home = tempfile.mkdtemp(prefix="merova-a11y-")
        env = dict(os.environ)
        locale = "tr_TR.UTF-8" if language == "tr" else "en_US.UTF-8"
        env.update({"HOME": self.home, "XDG_DATA_HOME": os.path.join(self.home, "data"),
                    "LANG": locale, "LC_ALL": locale, "LANGUAGE": language,
                    "MEROVA_BASE_URL": f"http://127.0.0.1:{args.port}/api/v1/",
                    "MEROVA_CREDENTIAL_KEY": "AccessibilityTestKey0123456789ab",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                    "QT_QPA_PLATFORM": "xcb"})
        if args.scale:
            env["QT_SCALE_FACTOR"] = args.scale
        self.app = self.start(env)
        self.results = []

    def start(self, env):
        # Now and then, on a loaded machine, the program's first connection to the X server is
        # refused while the server answers the next one; that start is made again, at most twice.
        for attempt in range(3):
            self.process = subprocess.Popen([os.path.join(self.args.bin, "merova")], env=env,
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            # On a loaded machine the program's start and its registration with the bus take long.
            try:
                return wait_for("the client on the accessibility bus", self.find_app, 3 * WAIT_SECONDS)
            except DisplayRefused as refused:
                print(f"attempt {attempt + 1}: {refused}; the display answers: {display_answers()}",
                      file=sys.stderr)
            except BaseException:
                self.process.kill()
                self.process.wait(timeout=10)
                raise
        raise SystemExit("merova could not connect to the X server three times")

    def find_app(self):
        if self.process.poll() is not None:
            errors = self.process.stderr.read().decode(errors='replace')
            if "could not connect to display" in errors:
                raise DisplayRefused(errors.splitlines()[0])
            raise SystemExit(f"merova ended with {self.process.returncode} before it was on the bus: "
                             f"{errors[-2000:]}")
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)

    # --- reading -------------------------------------------------------------------------------

    def nodes(self):
        return [node for node in walk(self.app) if showing(node)]

    def find(self, roles, name=None, pattern=None):
        for node in self.nodes():
            try:
                if node.getRole() not in roles:
                    continue
                if name is not None and node.name != name:
                    continue
                if pattern is not None and not re.search(pattern, node.name or ""):
                    continue
                return node
            except Exception:
                continue
        return None

    def button(self, name=None, pattern=None):
        return wait_for(f"button {name or pattern}",
                        lambda: self.find({R.ROLE_PUSH_BUTTON, R.ROLE_TOGGLE_BUTTON}, name, pattern))

    def check(self, screen, items=(), expect=()):
        """Every actionable control has a name and a telling role; the lists of items are there,
        each item with a name. items: (the list's name, the fewest items it must hold). A control
        that goes away while the screen is read (a panel rebuilt by a refresh) has the screen read
        again, up to three times."""
        for attempt in range(3):
            try:
                self.results.append(self.read_screen(screen, items, expect))
                return
            except Exception:
                if attempt == 2:
                    raise
                time.sleep(0.5)

    def read_screen(self, screen, items, expect):
        controls = [node for node in self.nodes() if actionable(node)]
        unnamed = [describe(n) for n in controls if not (n.name or "").strip()]
        # A page that takes the focus is a region: its name tells where the keys are.
        bare = [describe(n) for n in controls if n.getRole() in BARE_ROLES and not (n.name or "").strip()]
        found = {}
        for list_name, minimum in items:
            entries = tiles_of(self, list_name)
            found[list_name] = (len(entries), sum(1 for e in entries if (e.name or "").strip()), minimum)
        if self.args.screen:
            # The bridge of Qt 6.4 reports logical pixels: the screen's logical size bounds them.
            width, height = (int(int(v) / float(self.args.scale or 1)) for v in self.args.screen.split("x"))
            # Items of a list scroll inside it; the rest must be reachable on the screen.
            for node in controls:
                try:
                    if node.parent is not None and node.parent.getRole() in (R.ROLE_LIST, R.ROLE_LIST_BOX):
                        continue
                    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                except Exception:
                    # An item its view replaced after the walk is no longer on the screen.
                    continue
                if box.width > 0 and (box.x < 0 or box.y < 0 or box.x + box.width > width + 1 or
                                      box.y + box.height > height + 1):
                    bare.append(f"off screen: {describe(node)} at {box.x},{box.y} {box.width}x{box.height}")
        if self.args.screenshots:
            name = f"{self.language}-{self.args.scale or '1'}-{screen.replace(' ', '-')}.png"
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-i", os.environ["DISPLAY"],
                            "-frames:v", "1", os.path.join(self.args.screenshots, name)], check=False)
        for what, holds in expect:
            if not holds(self):
                unnamed.append(f"expected: {what}")
        return (screen, len(controls), len(controls) - len(unnamed), unnamed, bare, found)

    def act(self, node, action_names=("Press", "press", "click", "Toggle", "SetFocus")):
        action = node.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in action_names:
            if wanted in names:
                action.doAction(names.index(wanted))
                return
        if action.nActions:
            action.doAction(0)
            return
        raise Failure(f"{describe(node)} has no action")

    def focus_and_key(self, node, *keys):
        node.queryComponent().grabFocus()
        time.sleep(0.3)
        for key in keys:
            subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
            time.sleep(0.3)


def actions_of(node):
    try:
        action = node.queryAction()
        return [action.getName(i) for i in range(action.nActions)]
    except Exception:
        return []


def largest_focusable(client):
    best, area = None, 0
    for node in client.nodes():
        try:
            if node.getRole() in CONTAINER_ROLES or not node.getState().contains(R.STATE_FOCUSABLE):
                continue
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            continue
        if extents.width * extents.height > area:
            best, area = node, extents.width * extents.height
    return best


ITEM_ROLES = {R.ROLE_LIST_ITEM, R.ROLE_TABLE_CELL, R.ROLE_PUSH_BUTTON, R.ROLE_TOGGLE_BUTTON,
              R.ROLE_CHECK_BOX}


def tiles_of(client, list_name):
    """The items of the list with this name."""
    for node in client.nodes():
        try:
            if node.getRole() in (R.ROLE_LIST, R.ROLE_LIST_BOX) and node.name == list_name:
                return [c for c in walk(node) if c is not node and c.getRole() in ITEM_ROLES]
        except Exception:
            continue
    return []


def run_screens(client, args):
    t = client.texts
    email = wait_for("the address field", lambda: client.find({R.ROLE_TEXT, R.ROLE_ENTRY}))
    password = wait_for("the password field", lambda: client.find({R.ROLE_PASSWORD_TEXT}))
    client.check("login")
    # Typed, as a user does: the screen reads what is typed, not what is set.
    for field, text in ((email, "demo@merova.local"), (password, "merova-demo")):
        field.queryComponent().grabFocus()
        time.sleep(0.3)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
    client.act(client.button(t["login"]))

    wait_for("the home screen", lambda: client.find({R.ROLE_COMBO_BOX}))
    try:
        wait_for("the camera tiles", lambda: len(tiles_of(client, t["camera_list"])) > 0, 10)
    except Failure:
        pass
    client.check("home", [(t["camera_list"], 1)])
    grid = wait_for("the grid", lambda: client.find({R.ROLE_LIST}, t["camera_list"])) \
        if tiles_of(client, t["camera_list"]) else largest_focusable(client)
    client.focus_and_key(grid, "Home", "Return")

    clips = client.button(t["clips"])
    try:
        wait_for("the timeline's ranges", lambda: len(tiles_of(client, t["timeline"])) > 0, 10)
    except Failure:
        pass
    client.check("camera view", [(t["timeline"], 1), (t["days"], 28)],
                 [("one day checked", lambda c: sum(1 for d in tiles_of(c, t["days"])
                                                    if d.getState().contains(R.STATE_CHECKED)) == 1)])
    client.act(client.button(t["camera"]))
    time.sleep(1)
    client.check("camera information", expect=[
        ("a checked segment of each toggle", lambda c: sum(
            1 for n in c.nodes() if n.name in t["segments"] and n.getState().contains(R.STATE_CHECKED)) == 2)])
    client.act(clips)
    time.sleep(1)
    # The demo camera has finished clips and one being cut, which has nothing to play or save yet.
    def plays_and_saves(row):
        return {t["play"], t["save"]} <= set(actions_of(row))

    client.check("clips panel", expect=[
        ("the list of clips", lambda c: c.find({R.ROLE_LIST}, t["clips"])),
        ("a finished clip", lambda c: any(plays_and_saves(row) for row in tiles_of(c, t["clips"]))),
        ("each row plays and saves its clip or is being cut", lambda c: all(
            plays_and_saves(row) or t["being_cut"] in (row.description or "")
            for row in tiles_of(c, t["clips"])))])
    client.act(client.button(t["creator"]))
    time.sleep(1)
    client.check("clip creator")
    client.act(client.button(pattern=r"^\d\d:\d\d$"))
    cancel = client.button(t["cancel"])
    client.check("time picker")
    client.act(cancel)
    time.sleep(1)
    client.focus_and_key(client.button(t["clips"]), "Escape")
    wait_for("the home screen", lambda: client.find({R.ROLE_COMBO_BOX}))

    grid = client.find({R.ROLE_LIST}, t["camera_list"]) or largest_focusable(client)
    client.focus_and_key(grid, "w")
    time.sleep(3)
    client.check("wall", [(t["wall_tiles"], 1)])
    client.focus_and_key(largest_focusable(client), "Escape")
    wait_for("the home screen", lambda: client.find({R.ROLE_COMBO_BOX}))

    menu = client.find({R.ROLE_PUSH_BUTTON}, t["menu"]) or client.find({R.ROLE_PUSH_BUTTON}, "Home") \
        or client.find({R.ROLE_PUSH_BUTTON}, "Ana Sayfa")
    if menu is None:
        raise Failure("no menu button")
    client.act(menu)
    client.button(t["settings"])
    time.sleep(1)
    client.check("drawer")
    client.act(client.button(t["settings"]))
    wait_for("the language list", lambda: client.find({R.ROLE_COMBO_BOX}))
    client.check("settings")


def item_kinds(language):
    return {"en": {"camera_list": "Cameras", "timeline": "Timeline", "days": "Recording days",
                   "wall_tiles": "Wall"},
            "tr": {"camera_list": "Kameralar", "timeline": "Zaman çizelgesi", "days": "Kayıt günleri",
                   "wall_tiles": "Duvar"}}[language]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True)
    parser.add_argument("--report", action="store_true")
    parser.add_argument("--languages", default="en,tr")
    parser.add_argument("--scale")
    parser.add_argument("--screen")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    if shutil.which("xdotool") is None:
        print("xdotool missing", file=sys.stderr)
        return 77
    use_zone_where_the_day_is_half_over()
    cache = os.path.join(args.bin, "..", "sim-test-cache")
    sim = subprocess.Popen([os.path.join(args.bin, "merova-sim"), "--port", "0", "--cache", cache],
                           stdout=subprocess.PIPE, text=True)
    failed = False
    try:
        line = sim.stdout.readline()
        match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
        if not match:
            raise Failure(f"merova-sim did not start: {line!r}")
        args.port = int(match.group(1))
        for language in args.languages.split(","):
            client = Client(args, language)
            client.texts.update(item_kinds(language))
            try:
                run_screens(client, args)
            except Failure as error:
                print(f"[{language}] {error}; on screen:")
                for node in client.nodes():
                    print(f"    {describe(node)}")
                failed = True
            finally:
                client.stop()
            failed |= report(language, client.results)
    finally:
        sim.terminate()
        sim.wait(timeout=10)
    return 0 if args.report or not failed else 1


def report(language, results):
    failed = False
    for screen, controls, named, unnamed, bare, found in results:
        items = ", ".join(f"{kind}: {count} items, {named_items} named"
                          for kind, (count, named_items, _) in found.items())
        print(f"[{language}] {screen}: {named}/{controls} controls named" + (f"; {items}" if items else ""))
        for entry in unnamed:
            print(f"    unnamed: {entry}")
        for entry in bare:
            print(f"    {entry}" if entry.startswith("off screen") else f"    bare role: {entry}")
        failed |= bool(unnamed) or bool(bare)
        for kind, (count, named_items, minimum) in found.items():
            if count < minimum or named_items < count:
                print(f"    missing items: {kind} ({count} found, {named_items} named, {minimum} wanted)")
                failed = True
    return failed


if __name__ == "__main__":
    sys.exit(main())
