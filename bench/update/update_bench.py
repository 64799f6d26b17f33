#!/usr/bin/env python3
"""The command-line update against curl on the same files from a local nginx.

usage: update_bench.py [--build DIR] [--runs N] [--articles N]

A site of N articles (200 unless given) with 3 pictures each is served by
nginx on a free loopback port. `quillora-cli update` fetches it into an empty
archive; `curl -K` fetches the same article and picture addresses in one
process (one url/output pair per file, so it keeps its connection too). The
two alternate, each run into a fresh folder; the medians and their ratio are
printed.
"""
import argparse, os, random, shutil, signal, socket, statistics, subprocess, sys, tempfile, time

HERE = os.path.dirname(os.path.abspath(__file__))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_for(port, process, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return False
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            time.sleep(0.01)
    return False


def build_site(root, articles):
    rng = random.Random(15)
    base = os.path.join(root, "base")
    os.makedirs(os.path.join(base, "images"))
    os.makedirs(os.path.join(root, "new"))
    article_lines, linked_lines, paths = [], [], []
    for i in range(articles):
        name = "article_%03d.html" % i
        pictures = ["images/a%03d_%d.png" % (i, k) for k in range(3)]
        body = "".join("<p>line %d of article %d</p>\r\n" % (n, i) for n in range(200))
        page = "<html><body>\r\n%s%s</body></html>\r\n" % (
            "".join('<img src="%s">\r\n' % p for p in pictures), body)
        with open(os.path.join(base, name), "wb") as out:
            out.write(page.encode("cp1251"))
        for picture in pictures:
            with open(os.path.join(base, picture), "wb") as out:
                out.write(rng.randbytes(rng.randint(8000, 40000)))
            linked_lines.append("%s|%s" % (name, picture))
            paths.append(picture)
        title = "Статья %d" % i
        article_lines.append("%s|Категория %d|Раздел %d|%s|" % (name, i % 5, i % 20, title))
        paths.append(name)
    for name, lines in (("new_articles.txt", article_lines), ("articles_files.txt", linked_lines)):
        with open(os.path.join(root, "new", name), "wb") as out:
            out.write("".join(line + "\r\n" for line in lines).encode("cp1251"))
    return paths


def start_nginx(scratch, root):
    os.makedirs(os.path.join(scratch, "tmp"))
    for _ in range(5):
        port = free_port()
        conf = os.path.join(scratch, "nginx.conf")
        with open(conf, "w") as out:
            out.write(("user root;\n" if os.geteuid() == 0 else "") +
                      "worker_processes 1;\npid %(s)s/nginx.pid;\nevents { worker_connections 64; }\n"
                      "http {\n access_log off;\n client_body_temp_path %(s)s/tmp;\n"
                      " proxy_temp_path %(s)s/tmp;\n fastcgi_temp_path %(s)s/tmp;\n"
                      " uwsgi_temp_path %(s)s/tmp;\n scgi_temp_path %(s)s/tmp;\n"
                      " keepalive_requests 100000;\n"
                      " server { listen 127.0.0.1:%(p)d; root %(r)s; }\n}\n"
                      % {"s": scratch, "p": port, "r": root})
        process = subprocess.Popen(["nginx", "-p", scratch, "-e", scratch + "/error.log", "-c",
                                    conf, "-g", "daemon off;"])
        if wait_for(port, process):
            return process, port
        process.wait()
    sys.exit("nginx did not start")


def timed(cmd):
    start = time.perf_counter()
    done = subprocess.run(cmd, capture_output=True)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit("failed: %s\n%s" % (" ".join(cmd), done.stderr.decode(errors="replace")[-2000:]))
    return elapsed, done.stdout.decode()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--articles", type=int, default=200)
    args = parser.parse_args()
    cli = os.path.join(os.path.abspath(args.build), "src", "cli", "quillora-cli")
    work = tempfile.mkdtemp(prefix="quillora-update-bench-")
    nginx = None
    try:
        site = os.path.join(work, "site")
        paths = build_site(site, args.articles)
        nginx, port = start_nginx(os.path.join(work, "nginx"), site)
        url = "http://127.0.0.1:%d" % port
        ours, theirs = [], []
        for run in range(args.runs):
            target = os.path.join(work, "ours%d" % run)
            os.makedirs(target)
            elapsed, out = timed([cli, "--base", target, "update", "--site", url])
            expected = "fetched %d articles, %d linked files" % (args.articles, 3 * args.articles)
            if expected not in out:
                sys.exit("unexpected result: " + out)
            ours.append(elapsed)
            shutil.rmtree(target)

            target = os.path.join(work, "curl%d" % run)
            config = os.path.join(work, "curl%d.conf" % run)
            with open(config, "w") as out:
                out.write("create-dirs\n")
                for path in paths:
                    out.write('url = "%s/base/%s"\noutput = "%s/%s"\n' % (url, path, target, path))
            elapsed, _ = timed(["curl", "-s", "-f", "--noproxy", "*", "-K", config])
            theirs.append(elapsed)
            shutil.rmtree(target)
        ratio = statistics.median(ours) / statistics.median(theirs)
        print("files: %d articles + %d pictures (and the two lists for ours)"
              % (args.articles, 3 * args.articles))
        print("quillora-cli update: median %.3f s  (%s)" % (statistics.median(ours),
                                                        " ".join("%.3f" % t for t in ours)))
        print("curl -K:             median %.3f s  (%s)" % (statistics.median(theirs),
                                                        " ".join("%.3f" % t for t in theirs)))
        print("ratio: %.2fx" % ratio)
    finally:
        if nginx is not None:
            nginx.send_signal(signal.SIGTERM)
            nginx.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
