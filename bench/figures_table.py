#!/usr/bin/env python3
"""Prints the README's performance tables (Markdown) from one benchmark run.

The run is brisko_link_bench's JSON output (--benchmark_out=FILE
--benchmark_out_format=json), with or without repetitions: each benchmark's
median is used when the run has one, else its single result. Times are CPU
times, as the MiB/s figures are (Google Benchmark's bytes_per_second).

    python3 bench/figures_table.py build/bench/figures.json
"""
import json
import re
import sys

MIB = 1024 * 1024


def results(path):
    """run name -> the benchmark's result (its median when there is one)."""
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    chosen = {}
    for b in run["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                chosen[name] = b
        elif name not in chosen:
            chosen[name] = b
    return run["context"], chosen


def seconds(b):
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    return b["cpu_time"] * scale


def rounded(x, digits):
    """`digits` significant digits below 10**digits (all of them above), no exponent."""
    places = digits - sum(1 for k in range(digits) if x >= 10**k)
    return f"{x:,.{places}f}"


def figure(x):
    return rounded(x, 3)


def ratio(x):
    return rounded(x, 2)


def corpus_table(runs):
    rows = [name for name in runs if name.startswith("Corpus/")]
    if not rows:
        return []
    lower = runs.get("Corpus/LowerCase")
    out = [
        "| benchmark | MiB/s | time ÷ LowerCase | time ÷ Re2, same limit | links |",
        "|---|--:|--:|--:|--:|",
    ]
    for name in rows:
        b = runs[name]
        limit = name.rsplit("/", 1)[1] if name.count("/") == 2 else None
        re2 = runs.get(f"Corpus/Re2/{limit}") if limit else None
        out.append(
            "| `{}` | {} | {} | {} | {} |".format(
                name,
                figure(b["bytes_per_second"] / MIB),
                ratio(seconds(b) / seconds(lower)) if lower else "",
                ratio(seconds(b) / seconds(re2)) if re2 else "",
                f"{b['links']:,.0f}" if "links" in b else "",
            )
        )
    return out


def worst_case_table(runs):
    sizes = []
    yardstick = {}
    cells = {}  # (expression, status) -> size -> result
    order = []
    for name, b in runs.items():
        m = re.fullmatch(r"WorstCaseTable/yardstick/(\d+)", name)
        if m:
            size = int(m.group(1))
            yardstick[size] = b
            key = ("Boost.Regex alone (yardstick)", "default, benign")
        else:
            m = re.fullmatch(r"WorstCaseTable/\d+/(\d+)/[01]", name)
            if not m:
                continue
            size = int(m.group(1))
            expression, status = b.get("label", name).rsplit(" ", 1)
            key = (f"`{expression}`", status)
        if size not in sizes:
            sizes.append(size)
        if key not in cells:
            cells[key] = {}
            order.append(key)
        cells[key][size] = b
    if not order:
        return []
    head = "| expression | status |"
    rule = "|---|---|"
    for size in sizes:
        head += f" {size // 1024} KiB: ms | ÷ yardstick |"
        rule += "--:|--:|"
    out = [head, rule]
    for key in order:
        line = f"| {key[0]} | {key[1]} |"
        for size in sizes:
            b = cells[key].get(size)
            y = yardstick.get(size)
            if b is None:
                line += " | |"
                continue
            line += " {} | {} |".format(
                figure(seconds(b) * 1e3), ratio(seconds(b) / seconds(y)) if y else ""
            )
        out.append(line)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: figures_table.py RUN.json")
    context, runs = results(sys.argv[1])
    print(
        "Run of {}: {} CPUs at {} MHz, load average {}.".format(
            context.get("date", "?"),
            context.get("num_cpus", "?"),
            context.get("mhz_per_cpu", "?"),
            ", ".join(f"{x:.2f}" for x in context.get("load_avg", [])),
        )
    )
    for table in (corpus_table(runs), worst_case_table(runs)):
        if table:
            print()
            print("\n".join(table))


if __name__ == "__main__":
    main()
