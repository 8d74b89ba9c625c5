#!/usr/bin/env python3
"""The benchmark's Markdown tables, from quorvane_bench's JSON output:

    quorvane_bench --benchmark_out=bench.json --benchmark_out_format=json
    python3 bench/tables.py bench.json

Each benchmark counts as its fastest repetition (its "fastest" aggregate,
or its fastest run where there is none); bench/README.md says what each
benchmark times."""
import json
import re
import sys


def load(path):
    with open(path) as f:
        data = json.load(f)
    fastest, runs, errors = {}, {}, set()
    for b in data["benchmarks"]:
        name = re.sub(r"(/(iterations|repeats|min_time):[^/]*|/real_time)+$", "", b["run_name"])
        if b.get("error_occurred"):
            errors.add(name)
        elif b["run_type"] == "aggregate":
            if b["aggregate_name"] == "fastest":
                fastest[name] = b
        elif name not in runs or b["real_time"] < runs[name]["real_time"]:
            runs[name] = b
    return data["context"], {**runs, **fastest}, errors


def fmt(pattern, v):
    return "n/a" if v is None else pattern % v


def ns(run, counter="per_sample"):
    return run[counter] * 1e9 if run and counter in run else None


def ratio(p, q):
    return p / q if p is not None and q else None


def goal(L, case, ref, warm, floors):
    """Whether a case's warm render reaches its goal, in words. Short
    delays: within 1.5x of the chain floor, or for 32 lines 8x the
    straightforward loop; long delays: a single line 1.5x that loop, up to
    4 lines within 1.5x of the slower of the recursion and chain floors,
    up to 16 within 3x of the largest floor, wider within 2x of the
    arithmetic floor."""
    speedup = ref / warm
    met = lambda ok: "met" if ok else "missed"

    def within(times, name, floor):
        if floor is None:
            return f"not judged: no {name} floor measured"
        return f"{met(warm <= times * floor)}: {warm / floor:.2f}x the {name} floor, {times:.1f}x or less"

    measured = {k: v for k, v in floors.items() if v is not None}
    if "delays:" in case:
        if L >= 32:
            return f"{met(speedup >= 8)}: 8.0x or more"
        return within(1.5, "chain", floors["chain"])
    if L == 1:
        return f"{met(speedup >= 1.5)}: 1.5x or more"
    if L <= 4:
        chains = [v for k, v in measured.items() if k in ("recursion", "chain")]
        return within(1.5, "recursion or chain", max(chains) if chains else None)
    if L <= 16:
        largest = max(measured, key=measured.get) if measured else None
        return within(3, f"largest ({largest})", measured.get(largest)) if largest else within(3, "largest", None)
    return within(2, "arithmetic", floors["arithmetic"])


def table(header, rows):
    return "\n".join(["| " + " | ".join(header) + " |", "|" + "---|" * len(header)] +
                     ["| " + " | ".join(row) + " |" for row in rows])


def main(path):
    context, runs, errors = load(path)
    N, rate, page = int(context["render_samples"]), float(context["sample_rate"]), int(context["page_bytes"])
    # One peak per row the loops ran on: "quorvane" on the widest, "quorvane-NAME" on NAME.
    # A pair's time is the faster of the peak loop's and the units' own
    # rate (one pair each larger issue interval), which registers too few
    # to keep every unit busy cannot reach.
    peak_rows, peaks = [], {}
    for n, r in runs.items():
        if not n.startswith("peak/"):
            continue
        measured = ns(r, "per_pair")
        units = max(r["mul_interval"], r["add_interval"]) / r["lanes"] if "lanes" in r else None
        peaks[n[len("peak/"):]] = min(v for v in (measured, units) if v is not None)
        peak_rows.append([n[len("peak/"):], f"{r.get('lanes', 0):.0f}",
                          *(fmt("%.3f", r.get(k)) for k in ("mul_latency", "add_latency", "mul_interval",
                                                             "add_interval")),
                          fmt("%.0f", r.get("chains_needed")), fmt("%.0f", r.get("chains")),
                          fmt("%.1f G", 1 / measured if measured else None),
                          fmt("%.1f G", 1 / units if units else None),
                          fmt("%.1f G", 1 / peaks[n[len("peak/"):]])])
    widest = context.get("widest_target")
    peak_of = lambda loop: peaks.get(loop[len("quorvane-"):] if loop.startswith("quorvane-") else widest)

    def same_bits(*names):
        if any(n in errors for n in names):
            return "NO"
        return "yes" if all("same_bits" in runs.get(n, {}) for n in names) else "not compared"

    # The machine's streaming rate for a case's bytes (x read, Y and ysum
    # written, once each), warm or into fresh outputs: the faster stores.
    def memory_floor(case, outputs):
        times = [ns(runs.get(f"floor/{case}/memory/{outputs}:{k}")) for k in ("plain", "streaming")]
        return min((t for t in times if t is not None), default=None)

    # A chain's floor: the faster of the chain timed and its operations'
    # latencies added up, as the peak's loops timed them.
    def chain_floor(run):
        times = [ns(run), run["from_latencies"] * 1e9 if run and "from_latencies" in run else None]
        return min((t for t in times if t is not None), default=None)

    small = []
    for name, run in runs.items():
        m = re.fullmatch(r"small/(.*)/([^/]+)", name)
        if not m or m[2] == "straightforward":
            continue
        ref = runs.get(f"small/{m[1]}/straightforward")
        per_call = lambda r: r["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[r["time_unit"]]
        cost = per_call(run) - per_call(ref) if ref else None
        small.append([m[1], m[2], fmt("%.0f", per_call(ref) if ref else None), f"{per_call(run):.0f}",
                      fmt("%+.0f", cost), "n/a" if cost is None else ("yes" if cost <= 1000 else "NO"),
                      same_bits(name, f"small/{m[1]}/straightforward"), run.get("label", "")])

    # The call as a MATLAB user times it (the module through the stand-in
    # host, fresh outputs) beside the same call warm and the
    # straightforward loop, cold and warm.
    calls = []
    for name, host_run in runs.items():
        m = re.fullmatch(r"host/(.*)/quorvane", name)
        if not m:
            continue
        case = m[1]
        L, order = (int(v) for v in re.match(r"L:(\d+)/order:(\d+)", case).groups())
        host = ns(host_run)
        warm, ref_cold, ref_warm = (ns(runs.get(f"render/{case}/{l}")) for l in
                                    ("quorvane/warm", "straightforward/cold", "straightforward/warm"))
        bits = "NO" if name in errors else same_bits(name)
        fresh_floor = memory_floor(case, "fresh")
        calls.append([str(L), str(order), context.get("delays " + case, case), fmt("%.1f", host),
                      fmt("%.1f", fresh_floor), fmt("%.2fx", ratio(host, fresh_floor)),
                      fmt("%.1f", warm), fmt("%.2fx", ratio(host, warm)),
                      "n/a" if ratio(host, warm) is None else ("yes" if host <= 1.5 * warm else "NO"),
                      fmt("%.1f", ref_cold), fmt("%.1fx", ratio(ref_cold, host)), fmt("%.1f", ref_warm),
                      fmt("%.1fx", ratio(ref_warm, warm)), bits, host_run.get("label", "")])

    page_rows = []
    for name, run in runs.items():
        m = re.fullmatch(r"fresh_pages/MB:(\d+)/4k", name)
        if not m:
            continue
        small_pages, huge_pages = ns(run, "per_megabyte"), ns(runs.get(f"fresh_pages/MB:{m[1]}/huge"), "per_megabyte")
        page_rows.append([m[1], fmt("%.0f", small_pages / 1e3 if small_pages else None),
                      fmt("%.0f", huge_pages / 1e3 if huge_pages else None),
                      fmt("%.1fx", ratio(small_pages, huge_pages))])

    # The huge-page rate of the largest block timed, per byte of pages touched.
    huge_rate = next((ns(runs[n], "per_megabyte") for n in sorted(
        (n for n in runs if re.fullmatch(r"fresh_pages/MB:\d+/huge", n)),
        key=lambda n: -int(re.search(r"MB:(\d+)", n)[1]))), None)
    speed, bounds = [], []
    for name, warm_run in runs.items():
        m = re.fullmatch(r"render/(.*)/([^/]+)/warm", name)
        if not m or m[2] == "straightforward":
            continue
        case, loop = m[1], m[2]
        L, order = (int(v) for v in re.match(r"L:(\d+)/order:(\d+)", case).groups())
        key = [str(L), str(order), context.get("delays " + case, case), loop]
        ref_warm_run = runs.get(f"render/{case}/straightforward/warm", {})
        ref_cold_run, cold_run = (runs.get(f"render/{case}/{l}/cold") for l in ("straightforward", loop))
        ref_warm, ref_cold, warm, cold = (ns(r) for r in (ref_warm_run, ref_cold_run, warm_run, cold_run))
        multiply_adds = L * (2 * order - 1 + L)
        loop_pair = peak_of(loop)
        # The chain floor is scalar whatever ran, timed once per case for
        # each line whose cycle may be the slowest: the slowest of those.
        chains = [chain_floor(r) for n, r in runs.items()
                  if re.fullmatch(rf"floor/{re.escape(case)}/chain/line:\d+", n)]
        floors = {"recursion": chain_floor(runs.get(f"floor/{case}/{loop}/recursion")),
                  "arithmetic": multiply_adds * loop_pair if loop_pair else None,
                  "memory": memory_floor(case, "warm"),
                  "chain": max((c for c in chains if c is not None), default=None)}
        fresh_memory = memory_floor(case, "fresh")
        measured = {k: v for k, v in floors.items() if v is not None}
        largest = max(measured, key=measured.get) if measured else None
        pages = [r.get("fresh_pages") if r else None for r in (ref_cold_run, cold_run)]
        fresh_page = ns(runs.get(f"fresh_page/{case}"), "per_page")
        bits = same_bits(name, f"render/{case}/{loop}/cold")
        if f"render/{case}/straightforward/cold" in errors:
            bits = "NO (straightforward cold)"
        speed.append(key + [
            fmt("%.1f", ref_warm), f"{warm:.1f}", fmt("%.1fx", ratio(ref_warm, warm)),
            goal(L, case, ref_warm, warm, floors) if ref_warm else "n/a",
            fmt("%.1f", ref_cold), fmt("%.1f", cold), fmt("%.1fx", ratio(ref_cold, cold)),
            " / ".join(fmt("%.1f MB", p * page / 1e6 if p is not None else None) for p in pages),
            fmt("%.1f", pages[1] * fresh_page / N if pages[1] is not None and fresh_page else None),
            fmt("%.1f", pages[1] * page / 2**20 * huge_rate / N if pages[1] is not None and huge_rate else None),
            fmt("%.1f", cold - warm if cold is not None else None), fmt("%.1f", fresh_memory),
            fmt("%.2fx", ratio(cold, fresh_memory)), bits, warm_run.get("label", "")])
        bound = 1.1 * (8 * (N * L + 2 * L * order + L * L) + 4 * L + 8 * (N * L + N))
        rss, ref_rss = warm_run.get("peak_rss"), ref_warm_run.get("peak_rss")
        bounds.append(key + [
            f"{1e9 / (warm * rate):.0f}", f"{multiply_adds / warm:.2f} G",
            *(fmt("%.3g", floors[k]) + fmt(" (%.2fx)", ratio(warm, floors[k])) if floors[k] is not None else "n/a"
              for k in ("recursion", "arithmetic", "memory", "chain")),
            f"{largest} ({100 * measured[largest] / warm:.0f} %)" if largest else "n/a",
            fmt("%.1f MB", rss / 1e6 if rss else None) + ("" if rss is None else
                                                          " (within)" if rss <= bound else " (over)"),
            f"{bound / 1e6:.1f} MB", fmt("%.1f MB", ref_rss / 1e6 if ref_rss and rss else None)])

    # Blocks carrying the state, against one whole call (the warm render)
    # and against each block's floor: the whole call's rate plus one copy
    # of the state (the faster stores) spread over the block's samples.
    blocks = []
    for name, run in runs.items():
        m = re.fullmatch(r"blocks/(.*)/block:(\d+)", name)
        if not m:
            continue
        case, B = m[1], int(m[2])
        L = int(re.match(r"L:(\d+)", case)[1])
        per_sample, whole = ns(run), ns(runs.get(f"render/{case}/quorvane/warm"))
        copies = [ns(runs.get(f"floor/{case}/state:{k}"), "per_copy") for k in ("plain", "streaming")]
        copy = min((c for c in copies if c is not None), default=None)
        floor = whole + copy / min(B, N) if whole is not None and copy is not None else None
        to_whole, to_floor = ratio(per_sample, whole), ratio(per_sample, floor)
        verdicts = []
        if B >= 4096 and B < N and to_whole is not None:
            verdicts.append(("met" if to_whole <= 1.2 else "missed") + ": 1.2x the whole call or less")
        if to_floor is not None and B < N:
            verdicts.append(("met" if to_floor <= 1.5 else "missed") + ": 1.5x its floor or less")
        blocks.append([str(L), "whole signal" if B >= N else str(B), fmt("%.1f", per_sample), fmt("%.1f", whole),
                       fmt("%.2fx", to_whole), fmt("%.0f kB", run["state_bytes"] / 1e3 if "state_bytes" in run else None),
                       fmt("%.2f", copy / 1e3 if copy is not None else None), fmt("%.1f", floor),
                       fmt("%.2fx", to_floor), "; ".join(verdicts) or "-", same_bits(name), run.get("label", "")])

    repetitions = max((r.get("repetitions", 1) for n, r in runs.items() if n.startswith("render/")), default=1)
    baseline = next((r["child_baseline_rss"] for r in runs.values() if "child_baseline_rss" in r), None)
    first_page = next((ns(r, "per_page") for n, r in runs.items() if n.startswith("fresh_page/")), None)
    print(f"Machine: {context.get('processor', 'unknown')}; the widest target it runs: "
          f"{context.get('widest_target', 'unknown')}. Each render is the fastest of {repetitions} "
          f"repetition{'s' if repetitions != 1 else ''}, each floor of 5 single runs.\n")
    print("Calls as users time them: the shipped module through the stand-in MEX host, its outputs "
          "created by the call on fresh zeroed pages and its scratch from the host, against the same "
          "network warm (outputs and scratch resident), ns per sample:\n")
    print(table(["L", "Nb = Na", "delays", "quorvane call (host, cold)", "memory floor, fresh outputs",
                 "call / that floor", "quorvane warm", "cold / warm",
                 "within 1.5x", "straightforward cold", "speed-up cold", "straightforward warm",
                 "speed-up warm", "same bits", "what ran (the same chooser in process)"], calls))
    print("\nThe first write of fresh memory, one double a 4 kB page, us per MB (fastest of 5):\n")
    print(table(["MB", "4 kB pages", "huge pages advised", "gain"], page_rows))
    print()
    print("Small calls, per call (outputs made by calloc and scratch by malloc for each call, "
          "both loops alike):\n")
    print(table(["network", "loop", "straightforward ns/call", "quorvane ns/call", "fixed cost ns/call",
                 "within 1 us", "same bits", "what ran"], small))
    print("\nRenders of 10 s, warm and cold:\n")
    print(table(["L", "Nb = Na", "delays", "loop", "straightforward warm ns/sample",
                 "quorvane warm ns/sample", "speed-up warm", "goal (warm)", "straightforward cold ns/sample",
                 "quorvane cold ns/sample", "speed-up cold", "fresh pages touched, straightforward / quorvane",
                 "fresh-pages floor in 4 kB pages, quorvane ns/sample",
                 "fresh-pages floor in huge pages, quorvane ns/sample", "quorvane cold - warm ns/sample",
                 "memory floor, fresh outputs ns/sample", "quorvane cold / that floor", "same bits",
                 "what ran"], speed))
    print("\nWhat bounds each render:\n")
    print(table(["L", "Nb = Na", "delays", "loop", "real-time factor", "multiply-adds/s",
                 "recursion floor ns/sample (quorvane warm / it)", "arithmetic floor (warm / it)",
                 "memory floor (warm / it)", "chain floor (warm / it)", "what bounds it (warm)",
                 "peak RSS", "inputs + outputs + 10%", "straightforward peak RSS"],
                bounds))
    print("\nA 10 s render in blocks through quorvane_stream's core entry, the state carried from block "
          "to block and the block buffers reused, against one whole call (the warm render), ns per sample; "
          "a block's floor is the whole call's rate plus one copy of the state at the machine's copy rate "
          "over the block's samples:\n")
    print(table(["L", "block", "in blocks ns/sample", "whole call ns/sample", "blocks / whole", "state",
                 "state copy us", "floor ns/sample", "blocks / floor", "goal", "same bits", "what ran"], blocks))
    print("\nArithmetic peak of each row: latencies and issue intervals in ns a vector operation, as the "
          "benchmark timed them; the chains latency / interval asks for, and the count that ran fastest; "
          "the peak loop's rate, the units' own (one pair each larger interval), and the faster, which "
          "the arithmetic floors use:\n")
    print(table(["row", "lanes", "multiply latency", "add latency", "multiply interval", "add interval",
                 "chains needed", "chains run", "peak loop pairs/s", "units pairs/s", "floor pairs/s"], peak_rows))
    peak_text = ", ".join(f"{name} {fmt('%.1f G', 1 / v if v else None)}" for name, v in peaks.items()) or "n/a"
    print(f"\nArithmetic peak: {peak_text} multiply-add pairs/s; "
          f"time per fresh page: {fmt('%.2f us', first_page / 1e3 if first_page else None)}; "
          f"peak RSS of a child before building anything: {fmt('%.1f MB', baseline / 1e6 if baseline else None)}.")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
