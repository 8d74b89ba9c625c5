% The demo's network, shortened, rendered by quorvane, decays at the
% reverberation time it is designed for.
%   MATLAB:  runtests('demo_decay_test')
%   Octave:  run_suite('demo_decay_test.m')
% with the module, examples/ and this folder on the path.
%
% The decay is measured on all sixteen lines' outputs together, which
% keeps the estimate within about 2 % of the design in every band; the
% tolerance is 5 %.

fs = 48000;
L = 16;
t60_dc = 0.6;
t60_nyquist = 0.25;
tolerance = 0.05;
net = design_fdn(fs, L, [0.020 0.045], t60_dc, t60_nyquist, 3);

%% The design has mutually prime delays and a lossless feedback matrix
for j = 1:L
  for k = j + 1:L
    assert(gcd(net.m(j), net.m(k)) == 1, 'delays %d and %d share a factor', ...
           net.m(j), net.m(k));
  end
end
assert(all(net.m >= 0.020 * fs * 0.9 & net.m <= 0.045 * fs * 1.1), ...
       'delays outside the range: %s', mat2str(net.m));
assert(norm(net.A' * net.A - eye(L)) < 1e-12, 'the feedback matrix is not orthogonal');
% The absorption filters meet the target at both ends of the spectrum.
ends = designed_t60(net, [0 fs / 2]);
assert(abs(ends(1) - t60_dc) < 1e-9 && abs(ends(2) - t60_nyquist) < 1e-9, ...
       'designed reverberation times %s', mat2str(ends));

%% The rendered impulse response decays at the target time in each band
x = zeros(round(1.2 * t60_dc * fs), L);
x(1, :) = net.input;
Y = quorvane(x, net.m, net.b, net.a, net.A);
for fc = [250 2000 8000]
  measured = decay_time(Y, fs, fc);
  target = designed_t60(net, fc);
  assert(abs(measured / target - 1) <= tolerance, ...
         '%g Hz: measured %.3f s, target %.3f s', fc, measured, target);
end
