% The call as an Octave user times it: the benchmark's 16-line, 10 s,
% first-order network through the Octave package, through the MEX build
% of the same sources, and through the C++ loop with fresh outputs (the
% program RENDER_PROGRAM, which also times the loop warm, into outputs
% already in use), all in this one run, fastest of RENDERS each. Every
% call must give the same bits. Prints the times and the three targets:
% the package within 1.5 times the loop warm and 1.3 times the C++ render
% with fresh outputs, and at least 1.7 times faster than the MEX build.
%
%   octave_speed(render_program, work_dir, renders)
% with the package loaded and the MEX build on the path as quorvane_via_mex.
function octave_speed(render_program, work_dir, renders)
  fs = 48000;
  N = 10 * fs;
  L = 16;
  randn('state', 16);
  rand('state', 16);
  % Delays of several hundred to a few thousand samples, all different.
  m = 500 + round(linspace(0, 2500, L)) + (0:L-1) * 7;
  [A, ~] = qr(randn(L));
  % First-order absorption: a gentle low-pass per line, g (1 - p) / (1 - p z^-1)
  % with a zero at z = 0.
  p = 0.2 + 0.5 * rand(L, 1);
  g = 0.97 - 0.02 * rand(L, 1);
  b = [g .* (1 - p), zeros(L, 1)];
  a = [ones(L, 1), -p];
  x = 0.1 * randn(N, L);

  network = fullfile(work_dir, 'network.bin');
  outputs = fullfile(work_dir, 'outputs.bin');
  f = fopen(network, 'wb');
  fwrite(f, int32([N, L, columns(b), columns(a)]), 'int32');
  fwrite(f, x, 'double');
  fwrite(f, int32(m), 'int32');
  fwrite(f, b, 'double');
  fwrite(f, a, 'double');
  fwrite(f, A, 'double');
  fclose(f);

  [package, Y_package, ysum_package] = fastest(@quorvane, x, m, b, a, A, renders);
  [mex, Y_mex, ysum_mex] = fastest(@quorvane_via_mex, x, m, b, a, A, renders);

  status = system(sprintf('"%s" "%s" "%s" %d', render_program, network, outputs, renders));
  if status != 0
    error('octave_speed: %s failed', render_program);
  end
  f = fopen(outputs, 'rb');
  Y_cpp = reshape(fread(f, N * L, 'double'), N, L);
  ysum_cpp = fread(f, N, 'double');
  cpp = fread(f, 1, 'double') * 1e-9 * N;
  cpp_warm = fread(f, 1, 'double') * 1e-9 * N;
  fclose(f);

  same = same_bits(Y_package, Y_cpp) && same_bits(ysum_package, ysum_cpp) ...
         && same_bits(Y_mex, Y_cpp) && same_bits(ysum_mex, ysum_cpp);

  ns = @(seconds) 1e9 * seconds / N;
  printf('\nIn Octave %s: %d lines, %d samples, first order, fastest of %d, outputs made by each call\n', ...
         version(), L, N, renders);
  printf('| call | ns/sample |\n|---|---|\n');
  printf('| C++ loop, warm (outputs in use) | %.1f |\n', ns(cpp_warm));
  printf('| C++ loop, fresh outputs | %.1f |\n', ns(cpp));
  printf('| Octave package (quorvane.oct) | %.1f |\n', ns(package));
  printf('| Octave MEX build (quorvane.mex) | %.1f |\n', ns(mex));
  printf('package / C++ warm: %.2fx (target at most 1.5x: %s)\n', package / cpp_warm, ...
         verdict(package / cpp_warm <= 1.5));
  printf('package / C++: %.2fx (target at most 1.3x: %s)\n', package / cpp, ...
         verdict(package / cpp <= 1.3));
  printf('MEX build / package: %.2fx (target at least 1.7x: %s)\n', mex / package, ...
         verdict(mex / package >= 1.7));
  printf('same bits in all three: %s\n', ifelse_text(same, 'yes', 'no'));
  if !same
    error('octave_speed: the three calls gave different bits');
  end
end

% The fastest of `renders` calls, each making its outputs afresh (the last
% result is cleared first, as a caller's loop would overwrite it).
function [best, Y, ysum] = fastest(f, x, m, b, a, A, renders)
  best = Inf;
  for r = 1:renders
    clear Y ysum;
    start = tic();
    [Y, ysum] = f(x, m, b, a, A);
    best = min(best, toc(start));
  end
end

function same = same_bits(p, q)
  nan_p = isnan(p(:));
  nan_q = isnan(q(:));
  same = isequal(size(p), size(q)) && isequal(nan_p, nan_q) ...
         && isequal(typecast(p(!nan_p), 'uint64'), typecast(q(!nan_q), 'uint64'));
end

function text = verdict(ok)
  text = ifelse_text(ok, 'met', 'missed');
end

function text = ifelse_text(ok, yes, no)
  if ok
    text = yes;
  else
    text = no;
  end
end
