function times = time_render_many(count, L, seconds, delay_range, workers)
%TIME_RENDER_MANY  Time render_many in turn and in worker processes.
%   time_render_many(count, L)
%   time_render_many(count, L, seconds, delay_range, workers)
%   times = time_render_many(...)
%
%   Designs count networks of L lines with design_fdn (delays in
%   delay_range, default [0.020 0.045] s, at 48 kHz; reverberation times
%   from 0.5 to 3 s), each with an impulse followed by silence, seconds
%   long (default 2), and renders the set with render_many: in turn, and
%   in worker processes for each number in workers (default [2 4]). Each
%   way is timed three times, and the fastest and slowest are printed, in
%   seconds, with quorvane's time for one network alone. Every way must
%   give the same bits, or this stops. These are the README's figures.
%
%   times is a struct: serial (1 x 3), parallel (numel(workers) x 3), one
%   (1 x 3, a single network in turn) and workers.
%
%   Example: the README's two sets (the parallel package is needed).
%     time_render_many(16, 16)
%     time_render_many(8, 256, 2, [0.010 0.060])
%
%   See also render_many, design_fdn.
if nargin < 2 || nargin > 5
  stop_with_usage('time_render_many', 'times = time_render_many(count, L, seconds, delay_range, workers)');
end
if nargin < 3
  seconds = 2;
end
if nargin < 4
  delay_range = [0.020 0.045];
end
if nargin < 5
  workers = [2 4];
end
fs = 48000;
t60 = linspace(0.5, 3, count);
nets = cell(1, count);
for k = 1:count
  net = design_fdn(fs, L, delay_range, t60(k), t60(k) / 3, k);
  x = zeros(round(seconds * fs), L);
  x(1, :) = net.input;
  nets{k} = {x, net.m, net.b, net.a, net.A};
end
fprintf('%d networks of %d lines, %g s at %g kHz each (delays %g-%g ms)\n', count, L, ...
        seconds, fs / 1000, 1000 * delay_range);

repeats = 3;
times = struct('serial', zeros(1, repeats), 'parallel', zeros(numel(workers), repeats), ...
               'one', zeros(1, repeats), 'workers', workers);
for r = 1:repeats
  clock = tic;
  quorvane(nets{1}{:});
  times.one(r) = toc(clock);
end
for r = 1:repeats
  clear serial
  clock = tic;
  serial = render_many(nets);
  times.serial(r) = toc(clock);
end
for w = 1:numel(workers)
  for r = 1:repeats
    clear parallel
    clock = tic;
    parallel = render_many(nets, 'parallel', workers(w));
    times.parallel(w, r) = toc(clock);
    if ~isequal(parallel, serial)
      error('time_render_many:bits', '%d workers gave other outputs than the serial render', workers(w));
    end
  end
end
fprintf('  one network alone   %.2f-%.2f s\n', min(times.one), max(times.one));
fprintf('  in turn             %.2f-%.2f s\n', min(times.serial), max(times.serial));
for w = 1:numel(workers)
  fprintf('  %d workers           %.2f-%.2f s\n', workers(w), min(times.parallel(w, :)), ...
          max(times.parallel(w, :)));
end
end

%!test
%! ## A small set in turn alone: three times for each way.
%! times = time_render_many (2, 4, 0.01, [0.001 0.002], []);
%! assert (size (times.serial), [1 3]);
%! assert (size (times.one), [1 3]);
%! assert (all (times.serial > 0));
%!error <Invalid call to time_render_many> time_render_many (2)
