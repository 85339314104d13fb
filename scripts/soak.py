#!/usr/bin/env python3
"""The soak run: the real client against merova-sim under Xvfb, driven as a user drives it.

It signs in with the demo account, opens the first camera and keeps it playing for MINUTES. Every
2 minutes it picks a recorded moment on the DVR timeline and goes back live a minute later ("L"),
every 5 minutes it picks another recorded day in the day strip, every 5 minutes it puts a 20 s fault
on the HLS playlists (404 and dropped answers in turn) through the service's /admin/faults, and for
5 minutes of every 15 it shows a live wall of 4 ("W", then "2"). The input goes through xdotool as
keys and clicks at the places the window shows at its start-up size (1280x720); what is on the screen
is read back from Xvfb with ffmpeg's x11grab.

Every minute it samples the client's RSS, PSS and its anonymous part (/proc/PID/smaps_rollup),
threads, open files and the live players (the "players alive: N" lines of the merova.video.players
logging category), prints a table and the growth from minute 10 to the end, and whether the picture
moved again after every fault. Usage: soak.py BUILD_BIN_DIR MINUTES OUT_DIR
"""

import json
import os
import re
import shlex
import signal
import subprocess
import sys
import time
import urllib.request

WINDOW_SIZE = (1280, 720)
# Places in the window at its start-up size.
EMAIL_FIELD = (640, 336)
PASSWORD_FIELD = (620, 396)
LOGIN_BUTTON = (639, 496)
FIRST_TILE = (214, 263)
TIMELINE_ROW = 581
TIMELINE_SPAN = (64, 1214)
DAY_ROW = 641
# A part of the picture both in the camera view (with its info panel open) and in the wall's first tile.
PICTURE = (236, 65, 380, 300)

RANGE_COLOUR = (32, 115, 181)
SELECTED_DAY = (33, 150, 243)
RECORDED_DAY = (244, 67, 54)

DEMO_USER = "demo@merova.local"
DEMO_PASSWORD = "merova-demo"
CREDENTIAL_KEY = "DevelopmentKeyOnly0123456789abcd"


def log(text):
    print(time.strftime("%H:%M:%S"), text, flush=True)


class Screen:
    """The Xvfb display, its input through xdotool and its picture through ffmpeg."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.window = None
        self.origin = (0, 0)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True, timeout=30).stdout

    def find_window(self, pid, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for window in self.xdotool("search", "--onlyvisible", "--pid", pid).split():
                shell = dict(line.split("=", 1) for line in
                             self.xdotool("getwindowgeometry", "--shell", window).split())
                if int(shell["WIDTH"]) > 100:
                    self.window = window
                    self.origin = (int(shell["X"]), int(shell["Y"]))
                    return (int(shell["WIDTH"]), int(shell["HEIGHT"]))
            time.sleep(0.5)
        return None

    def key(self, *keys):
        self.xdotool("windowfocus", self.window)
        self.xdotool("key", "--delay", 60, *keys)

    def type(self, text):
        self.xdotool("windowfocus", self.window)
        self.xdotool("type", "--delay", 50, text)

    def click(self, x, y):
        self.xdotool("mousemove", "--window", self.window, x, y, "click", 1)
        # Away from the picture, so no hover state stays on what was clicked.
        self.xdotool("mousemove", "--window", self.window, WINDOW_SIZE[0] - 2, 2)

    def grab(self, x, y, width, height):
        """The window's pixels in the rectangle, as rgb24 bytes."""
        source = f"{self.display}+{self.origin[0] + x},{self.origin[1] + y}"
        return subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "x11grab", "-video_size",
                               f"{width}x{height}", "-i", source, "-frames:v", "1", "-f", "rawvideo",
                               "-pix_fmt", "rgb24", "-"], capture_output=True, timeout=30).stdout

    def shot(self, path):
        """A PNG of the window, kept beside the soak's logs when a step fails."""
        source = f"{self.display}+{self.origin[0]},{self.origin[1]}"
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size",
                        f"{WINDOW_SIZE[0]}x{WINDOW_SIZE[1]}", "-i", source, "-frames:v", "1", path],
                       capture_output=True, timeout=30)

    def row(self, y):
        data = self.grab(0, y, WINDOW_SIZE[0], 1)
        return [tuple(data[i:i + 3]) for i in range(0, len(data) - 2, 3)]

    def picture_moves(self):
        first = self.grab(*PICTURE)
        time.sleep(1.5)
        return bool(first) and first != self.grab(*PICTURE)


def runs_of(row, colour, low=0, high=None):
    """The [start, end) spans of the row in the colour, at least 4 pixels wide."""
    spans, start = [], None
    high = len(row) if high is None else high
    for x in range(low, high + 1):
        inside = x < high and row[x] == colour
        if inside and start is None:
            start = x
        elif not inside and start is not None:
            if x - start >= 4:
                spans.append((start, x))
            start = None
    return spans


def wait_for(condition, timeout, step=1.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(step)
    return False


class Client:
    """The client process and what it tells about itself."""

    def __init__(self, pid, log_path):
        self.pid = pid
        self.log_path = log_path

    def alive(self):
        try:
            os.kill(self.pid, 0)
            with open(f"/proc/{self.pid}/stat") as stat:
                return stat.read().split(") ")[1][0] != "Z"
        except (OSError, IndexError):
            return False

    def players(self):
        count = None
        with open(self.log_path, errors="replace") as text:
            for line in text:
                found = re.search(r"players alive: (\d+)", line)
                if found:
                    count = int(found.group(1))
        return count

    def sample(self):
        proc = f"/proc/{self.pid}"
        with open(f"{proc}/status") as status:
            fields = dict(line.split(":", 1) for line in status if ":" in line)
        with open(f"{proc}/smaps_rollup") as rollup:
            sizes = dict(line.split(":", 1) for line in rollup if ":" in line and line[0].isupper())
        kilobytes = lambda name: int(sizes[name].split()[0]) if name in sizes else None
        anon = kilobytes("Pss_Anon")
        return {"rss": int(fields["VmRSS"].split()[0]) / 1024, "pss": kilobytes("Pss") / 1024,
                "anon": anon / 1024 if anon is not None else None,
                "threads": int(fields["Threads"]), "files": len(os.listdir(f"{proc}/fd")),
                "players": self.players()}


class Service:
    """merova-sim's fault switchboard."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"

    def faults(self, method, path="", body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(self.base + "/admin/faults" + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=10) as answer:
            return answer.status


class Soak:
    def __init__(self, screen, client, service, minutes):
        self.screen, self.client, self.service, self.minutes = screen, client, service, minutes
        self.samples, self.faults = [], []
        self.trimmed = None

    def in_camera_view(self):
        return len(runs_of(self.screen.row(TIMELINE_ROW), RANGE_COLOUR, *TIMELINE_SPAN)) > 0

    def sign_in(self):
        """Types the demo account into the sign-in page; again when the grid does not come (keys
        typed while the program was still busy starting may be lost)."""
        grid = lambda: sum(p != (0, 0, 0) for p in self.screen.row(FIRST_TILE[1])) > 200
        page = lambda: sum(p != (0, 0, 0) for p in self.screen.row(EMAIL_FIELD[1])) > 200
        for _ in range(3):
            if not wait_for(page, 60):
                return False
            time.sleep(2)
            for field, text in ((EMAIL_FIELD, DEMO_USER), (PASSWORD_FIELD, DEMO_PASSWORD)):
                self.screen.click(*field)
                self.screen.key("ctrl+a", "BackSpace")
                self.screen.type(text)
            self.screen.click(*LOGIN_BUTTON)
            # The sign-in page is black across the row of the first tiles; the camera grid is not.
            if wait_for(grid, 45):
                return True
        return False

    def open_camera(self):
        self.screen.click(*FIRST_TILE)
        if not wait_for(self.in_camera_view, 60):
            return False
        self.screen.key("i")  # the info panel with the monitoring figures
        return True

    def back_home(self):
        """Escape until the camera view is gone (a first Escape may close a panel)."""
        for _ in range(4):
            self.screen.key("Escape")
            time.sleep(1.5)
            if not self.in_camera_view():
                return True
        return False

    def pick_recorded_moment(self, minute):
        spans = runs_of(self.screen.row(TIMELINE_ROW), RANGE_COLOUR, *TIMELINE_SPAN)
        if not spans:
            return "no recorded range on the timeline"
        start, end = spans[minute // 2 % len(spans)]
        self.screen.click((start + end) // 2, TIMELINE_ROW)
        return f"picked a recorded moment at x={(start + end) // 2}"

    def pick_other_day(self):
        row = self.screen.row(DAY_ROW)
        selected = runs_of(row, SELECTED_DAY)
        recorded = runs_of(row, RECORDED_DAY)
        if not selected or not recorded:
            return "no day to pick"
        before = [span for span in recorded if span[1] <= selected[0][0]]
        after = [span for span in recorded if span[0] >= selected[0][1]]
        span = before[-1] if before else after[0]
        self.screen.click((span[0] + span[1]) // 2, DAY_ROW)
        return f"picked the day at x={(span[0] + span[1]) // 2}"

    def playlist_fault(self, minute):
        kind = "status:404" if len(self.faults) % 2 == 0 else "drop"
        self.service.faults("POST", body={"route": "hls", "fault": kind})
        time.sleep(15)
        moving_during = self.screen.picture_moves()
        time.sleep(3.5)
        self.service.faults("DELETE", "/hls")
        cleared = time.time()
        moved = wait_for(self.screen.picture_moves, 25, 0.5)
        self.faults.append({"minute": minute + 1, "fault": kind, "moving_during": moving_during,
                            "moved": moved, "seconds": round(time.time() - cleared, 1) if moved else None})
        log(f"fault {kind}: moving during it: {moving_during}, picture moved again: {moved}")

    def act(self, minute, wall):
        phase = minute % 15
        notes = []
        if wall and phase == 10:
            notes.append("back home" if self.back_home() else "still in the camera view")
            self.screen.key("w")
            time.sleep(3)
            self.screen.key("2")
            notes.append("wall of 4")
        elif not wall and phase == 0 and minute > 0:
            notes.append("back home" if self.back_home() else "still on the wall")
            notes.append("camera view" if self.open_camera() else "camera view did not open")
        if not wall:
            if minute % 5 == 0:
                notes.append(self.pick_other_day())
                time.sleep(4)
            notes.append(self.pick_recorded_moment(minute) if minute % 2 == 0 else "go live")
            if minute % 2 == 1:
                self.screen.key("l")
        return notes

    def run(self):
        start = time.time()
        for minute in range(self.minutes):
            wall = minute % 15 >= 10
            notes = self.act(minute, wall)
            if minute % 5 == 2:
                time.sleep(5)
                self.playlist_fault(minute)
            wait_until = start + (minute + 1) * 60 - 2
            time.sleep(max(0.0, wait_until - time.time()))
            if not self.client.alive():
                log(f"minute {minute + 1}: the client is gone")
                return False
            sample = dict(self.client.sample(), minute=minute + 1, mode="wall" if wall else "camera",
                          moving=self.screen.picture_moves(), notes="; ".join(notes))
            self.samples.append(sample)
            log("minute {minute:3d} {mode:6s} RSS {rss:7.1f} MB  PSS {pss:7.1f} MB (anonymous {anon})"
                "  threads {threads:3d}  files {files:3d}  players {players}  moving {moving}"
                "  ({notes})".format(**dict(sample, anon=megabytes(sample["anon"]))))
        return True


def give_back_freed_memory(soak):
    """With MEROVA_SOAK_TRIM set (needs gdb): asks the client's C library, through gdb, to hand the
    memory it keeps from freed blocks back to the system, and samples once more. What RSS loses then
    was freed by the program, not leaked."""
    before = soak.client.sample()
    subprocess.run(["gdb", "-p", str(soak.client.pid), "-batch", "-ex", "call (int) malloc_trim(0)"],
                   capture_output=True, timeout=300)
    after = soak.client.sample()
    log(f"malloc_trim(0): RSS {before['rss']:.1f} -> {after['rss']:.1f} MB, "
        f"PSS {before['pss']:.1f} -> {after['pss']:.1f} MB")
    soak.trimmed = {"before": before, "after": after}


# PSS shares each page of the libraries among the processes that map it, so it falls and rises as
# other programs on the machine start and end; the anonymous part is the client's own memory.
MEGABYTES = ("rss", "pss", "anon")
FIGURES = (("RSS", "rss"), ("PSS", "pss"), ("anonymous PSS", "anon"), ("threads", "threads"),
           ("open files", "files"), ("live players", "players"))


def megabytes(value):
    return f"{value:.1f}" if value is not None else "n/a"


def growth(samples, key, ratio):
    base = next((s for s in samples if s["minute"] >= 10), samples[0])
    first, last = base[key], samples[-1][key]
    return change(first, last, ratio)


def change(first, last, ratio):
    if first is None or last is None:
        return "n/a"
    if ratio:
        return f"{first:.1f} -> {last:.1f} MB ({(last - first) / first * 100:+.1f} %)"
    return f"{first} -> {last} ({last - first:+d})"


# The schedule repeats every 30 minutes (DVR pick and Go Live in turn, a day and a fault every 5, the
# wall for 5 of every 15): a minute and the one 30 minutes later show the same view in the same state,
# so what differs between them grew.
SCHEDULE_PERIOD = 30


def same_point_growth(samples, key):
    by_minute = {s["minute"]: s for s in samples}
    pairs = [(s, by_minute[s["minute"] + SCHEDULE_PERIOD]) for s in samples
             if s["minute"] >= 10 and s["minute"] + SCHEDULE_PERIOD in by_minute]
    if not pairs or any(s[key] is None or later[key] is None for s, later in pairs):
        return None
    first = sum(s[key] for s, _ in pairs) / len(pairs)
    last = sum(later[key] for _, later in pairs) / len(pairs)
    largest = max(((later[key] - s[key]) / s[key] * 100, s["minute"]) for s, later in pairs)
    return (f"minutes {pairs[0][0]['minute']}-{pairs[-1][0]['minute']} against "
            f"{pairs[0][1]['minute']}-{pairs[-1][1]['minute']}: mean {first:.1f} -> {last:.1f} MB "
            f"({(last - first) / first * 100:+.1f} %), largest {largest[0]:+.1f} % (minute {largest[1]} "
            f"against {largest[1] + SCHEDULE_PERIOD})")


def mean(samples, key):
    values = [s[key] for s in samples]
    return sum(values) / len(values)


def report(soak, out_dir):
    samples = soak.samples
    lines = ["| minute | view | RSS MB | PSS MB | anonymous PSS MB | threads | files | players | moving |",
             "|---:|---|---:|---:|---:|---:|---:|---:|---|"]
    lines += ["| {minute} | {mode} | {rss:.1f} | {pss:.1f} | {anon} | {threads} | {files} | {players} | "
              "{moving} |".format(**dict(s, anon=megabytes(s["anon"]))) for s in samples]
    lines.append("")
    if samples:
        base = next((s for s in samples if s["minute"] >= 10), samples[0])["minute"]
        lines.append(f"growth from minute {base} to minute {samples[-1]['minute']}:")
        lines += [f"- {name}: {growth(samples, key, key in MEGABYTES)}" for name, key in FIGURES]
        # Like for like: the camera view and the wall hold different numbers of players and threads.
        for view in ("camera", "wall"):
            ones = [s for s in samples if s["mode"] == view]
            start = next((s for s in ones if s["minute"] >= 10), None)
            if start and ones[-1] is not start:
                lines.append(f"- {view} view only, minute {start['minute']} to {ones[-1]['minute']}: " + ", ".join(
                    f"{name} {change(start[key], ones[-1][key], key in MEGABYTES)}" for name, key in FIGURES))
        if len(samples) >= 10:
            for name, key in FIGURES[:3]:
                if any(s[key] is None for s in samples):
                    continue
                first, last = mean(samples[:5], key), mean(samples[-5:], key)
                lines.append(f"- {name}, mean of the first 5 minutes -> the last 5: {first:.1f} -> "
                             f"{last:.1f} MB ({(last - first) / first * 100:+.1f} %)")
        for name, key in FIGURES[:3]:
            if same_point := same_point_growth(samples, key):
                lines.append(f"- {name}, the same point of the schedule {SCHEDULE_PERIOD} minutes later, "
                             f"{same_point}")
    lines.append("")
    lines.append("| minute | 20 s playlist fault | picture moving 15 s in | moved again after it | "
                 "seconds from its end |")
    lines.append("|---:|---|---|---|---:|")
    lines += [f"| {f['minute']} | {f['fault']} | {f['moving_during']} | {f['moved']} | {f['seconds']} |"
              for f in soak.faults]
    if soak.trimmed:
        lines.append("")
        lines.append("after malloc_trim(0) at the end: RSS {:.1f} -> {:.1f} MB, PSS {:.1f} -> {:.1f} MB".format(
            soak.trimmed["before"]["rss"], soak.trimmed["after"]["rss"], soak.trimmed["before"]["pss"],
            soak.trimmed["after"]["pss"]))
    text = "\n".join(lines)
    print(text, flush=True)
    with open(os.path.join(out_dir, "soak-table.md"), "w") as table:
        table.write(text + "\n")
    with open(os.path.join(out_dir, "soak-samples.json"), "w") as raw:
        json.dump({"samples": samples, "faults": soak.faults}, raw, indent=1)


def start_display(out_dir):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp"], pass_fds=(write_end,),
                            stderr=open(os.path.join(out_dir, "xvfb.log"), "w"))
    os.close(write_end)
    with os.fdopen(read_end) as number:
        return xvfb, ":" + number.readline().strip()


def start_service(bin_dir, out_dir):
    sim = subprocess.Popen([os.path.join(bin_dir, "merova-sim"), "--port", "0"], stdout=subprocess.PIPE,
                           stderr=open(os.path.join(out_dir, "sim.log"), "w"), text=True)
    line = sim.stdout.readline()  # "listening on 127.0.0.1:<port>" once it answers
    found = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
    if not found:
        raise RuntimeError(f"merova-sim did not start: {line!r}")
    return sim, int(found.group(1))


def start_client(bin_dir, out_dir, display, port):
    home = os.path.join(out_dir, "home")
    runtime = os.path.join(out_dir, "runtime")
    for folder in (home, runtime):
        os.makedirs(folder, mode=0o700, exist_ok=True)
    env = dict(os.environ, DISPLAY=display, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=runtime, MEROVA_BASE_URL=f"http://127.0.0.1:{port}/api/v1/",
               MEROVA_CREDENTIAL_KEY=CREDENTIAL_KEY, MEROVA_NO_ERROR_DIALOG="1",
               QT_LOGGING_RULES="merova.video.players.debug=true")
    env.pop("MEROVA_CONFIG", None)
    log_path = os.path.join(out_dir, "client.log")
    # MEROVA_SOAK_WRAPPER runs the client under a tool, e.g. "heaptrack -o DIR/heaptrack".
    wrapper = shlex.split(os.environ.get("MEROVA_SOAK_WRAPPER", ""))
    process = subprocess.Popen(wrapper + [os.path.join(bin_dir, "merova")], env=env,
                               stdout=open(log_path, "w"), stderr=subprocess.STDOUT)
    return process, Client(client_pid(process.pid) if wrapper else process.pid, log_path)


def client_pid(root, timeout=60):
    """The client among the descendants of a wrapper's process."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for entry in os.listdir("/proc"):
            try:
                if entry.isdigit() and os.path.basename(os.readlink(f"/proc/{entry}/exe")) == "merova":
                    with open(f"/proc/{entry}/stat") as stat:
                        parent = int(stat.read().rsplit(") ", 1)[1].split()[1])
                    if parent == root or is_descendant(parent, root):
                        return int(entry)
            except (OSError, ValueError, IndexError):
                continue
        time.sleep(0.5)
    raise RuntimeError("the client did not start under the wrapper")


def is_descendant(pid, root):
    while pid > 1:
        if pid == root:
            return True
        with open(f"/proc/{pid}/stat") as stat:
            pid = int(stat.read().rsplit(") ", 1)[1].split()[1])
    return False


def stop(process):
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def main():
    bin_dir, minutes, out_dir = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    xvfb = sim = app = client = None
    try:
        xvfb, display = start_display(out_dir)
        sim, port = start_service(bin_dir, out_dir)
        log(f"display {display}, merova-sim on port {port}, output in {out_dir}")
        app, client = start_client(bin_dir, out_dir, display, port)
        screen = Screen(display)
        size = screen.find_window(client.pid, 90)
        if size != WINDOW_SIZE:
            log(f"the client's window is {size}, the soak knows the places of {WINDOW_SIZE}")
            return 1
        soak = Soak(screen, client, Service(port), minutes)
        for step, failure in ((soak.sign_in, "signing in showed no camera grid"),
                              (soak.open_camera, "the camera view did not open")):
            if not step():
                screen.shot(os.path.join(out_dir, "failed.png"))
                log(failure)
                return 1
        finished = soak.run()
        if finished and os.environ.get("MEROVA_SOAK_TRIM"):
            give_back_freed_memory(soak)
        report(soak, out_dir)
        recovered = all(f["moved"] for f in soak.faults)
        return 0 if finished and recovered else 1
    finally:
        if app and client and client.pid != app.pid and client.alive():
            # Under a wrapper the client itself is asked to end, so the tool sees a whole run.
            os.kill(client.pid, signal.SIGTERM)
            try:
                app.wait(timeout=60)
            except subprocess.TimeoutExpired:
                pass
        for process in (app, sim, xvfb):
            stop(process)


if __name__ == "__main__":
    sys.exit(main())
