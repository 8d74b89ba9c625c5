function [t60, edc_db, fit_db] = decay_time(ir, fs, fc)
%DECAY_TIME  Reverberation time of an impulse response, from its decay.
%   t60 = decay_time(ir, fs)
%   t60 = decay_time(ir, fs, fc)
%   [t60, edc_db, fit_db] = decay_time(...)
%
%   Measures the reverberation time (s) of the impulse response ir,
%   sampled at fs Hz, in the octave band centred at fc Hz (all frequencies
%   when fc is empty or not given). Each column of ir is one response of
%   the same room (one microphone, say); their energies are added, which
%   steadies the estimate where a band holds few resonances.
%
%   edc_db is the energy decay curve: Schroeder's backward integral of the
%   squared response, in dB relative to the total energy. t60 is the T20
%   estimate: a straight line fitted to the curve between -5 and -25 dB,
%   extended to -60 dB. fit_db is that line, on edc_db's time axis.
%   Measure responses long enough to decay well below -25 dB: the
%   integral runs to the end of ir, not to infinity.
%
%   Where there is no decay to measure, decay_time warns
%   (decay_time:noDecay) and t60 says so: NaN where the curve never falls
%   to -25 dB (silence, or a response too short), and a time that means
%   little where it falls there only in the last fifth of ir, as the
%   integral of a steady signal such as noise does when it runs out.
%
%   Example: a response that falls by 60 dB in 0.5 s.
%     fs = 16000;  t = (0:2 * fs - 1)' / fs;
%     decay_time(randn(size(t)) .* 10 .^ (-3 * t / 0.5), fs)   % about 0.5
%
%   See also design_fdn, designed_t60, quorvane.
if nargin < 2 || nargin > 3
  stop_with_usage('decay_time', '[t60, edc_db, fit_db] = decay_time(ir, fs, fc)');
end
if nargin < 3
  fc = [];
end
validateattributes(ir, {'numeric'}, {'2d', 'real', 'nonempty', 'finite'}, 'decay_time', 'ir', 1);
validateattributes(fs, {'numeric'}, {'scalar', 'real', 'positive', 'finite'}, 'decay_time', 'fs', 2);
if ~isempty(fc)
  validateattributes(fc, {'numeric'}, {'scalar', 'real', 'positive', '<', fs / 2}, ...
                     'decay_time', 'fc', 3);
end
ir = double(ir);
if ~isempty(fc)
  % Weight the spectrum with a raised cosine over log frequency: 1 at fc,
  % one half at the band edges fc/sqrt(2) and fc*sqrt(2), 0 an octave
  % away. A brick-wall band would ring for as long as the decay lasts and
  % bend the curve; this smooth one rings only briefly. Padding to twice
  % the length keeps that ringing from wrapping around.
  n = 2 * size(ir, 1);
  f = (0:n - 1)' * fs / n;
  f = min(f, fs - f);                        % fold negative frequencies
  octaves = abs(log2(max(f, eps) / fc));
  weight = cos(pi / 2 * min(octaves, 1)) .^ 2;
  ir = real(ifft(fft(ir, n) .* weight));
  ir = ir(1:n / 2, :);
end
energy = flipud(cumsum(flipud(sum(ir .^ 2, 2))));   % energy still to come
edc_db = 10 * log10(energy / energy(1));

t = (0:size(ir, 1) - 1)' / fs;
in_range = edc_db <= -5 & edc_db >= -25;
below = find(edc_db < -25, 1);
if isempty(below) || nnz(in_range) < 2
  warning('decay_time:noDecay', ['decay_time: the energy decay curve never falls to ' ...
          '-25 dB: no decay to measure (t60 is NaN)']);
  t60 = NaN;
  fit_db = NaN(size(t));
  return
end
p = polyfit(t(in_range), edc_db(in_range), 1);   % dB per second, offset
t60 = -60 / p(1);
fit_db = polyval(p, t);
if below > 0.8 * numel(t)
  warning('decay_time:noDecay', ['decay_time: the energy decay curve reaches -25 dB ' ...
          'only at %.0f%% of the response, where the integral runs out: that is no ' ...
          'exponential decay (steady noise?), so t60 = %.3g s means little'], ...
          100 * below / numel(t), t60);
end
end

%!shared fs, t, ir
%! fs = 16000;
%! t = (0:2 * fs - 1)' / fs;
%! ir = 10 .^ (-3 * t / 0.5);    # 60 dB down after 0.5 s

%!test
%! ## An exponential decay over all frequencies: its energy decay curve is
%! ## a straight line from 0 dB, and the fit finds its time.
%! [t60, edc_db, fit_db] = decay_time (ir, fs, []);
%! assert (t60, 0.5, 1e-9);
%! assert (size (edc_db), size (ir));
%! assert (edc_db(1), 0);
%! assert (edc_db(t <= 1), -120 * t(t <= 1), 1e-6);
%! assert (fit_db(t <= 1), edc_db(t <= 1), 1e-6);

%!test
%! ## The columns' energies add: two copies of a response, or the
%! ## response and its negation, decay as the response does.
%! [t60, edc_db] = decay_time (ir, fs, []);
%! [t60_2, edc_db_2] = decay_time ([ir, -ir], fs, []);
%! assert (t60_2, t60, 1e-12);
%! assert (edc_db_2, edc_db, 1e-9);

%!test
%! ## Two tones two octaves apart, decaying in 0.8 s (1 kHz) and 0.2 s
%! ## (4 kHz): each octave band measures its own tone's time alone.
%! both = sin (2 * pi * 1000 * t) .* 10 .^ (-3 * t / 0.8) ...
%!        + sin (2 * pi * 4000 * t + 1) .* 10 .^ (-3 * t / 0.2);
%! assert (decay_time (both, fs, 1000), 0.8, 0.8 * 0.02);
%! assert (decay_time (both, fs, 4000), 0.2, 0.2 * 0.02);

%!test
%! ## Without fc the band is all frequencies, as with fc empty.
%! assert (decay_time (ir, fs), decay_time (ir, fs, []));

%!warning <reaches -25 dB only at [0-9]*% of the response> decay_time (randn (fs, 1), fs);
%!warning <never falls to -25 dB> decay_time (zeros (100, 2), fs);
%!test
%! ## Silence has no curve to fit.
%! warning ("off", "decay_time:noDecay", "local");
%! [t60, edc_db, fit_db] = decay_time (zeros (100, 2), fs);
%! assert (isnan (t60) && all (isnan (fit_db)));
%! assert (size (edc_db), [100 1]);

%!error <Invalid call to decay_time> decay_time ()
%!error <Invalid call to decay_time> decay_time (ones (10, 1))
%!error <ir \(argument #1\) must be finite> decay_time ([1; NaN], 16000)
%!error <fs \(argument #2\) must be positive> decay_time (ones (10, 1), 0)
%!error <fc \(argument #3\) must be less than 8000> decay_time (ones (10, 1), 16000, 8000)

%!demo
%! ## The decay of a 16-line network's response in two octave bands: the
%! ## energy decay curves and their T20 fits, from 0 dB.
%! fs = 48000;
%! net = design_fdn (fs, 16, [0.020 0.045], 2, 0.6);
%! x = zeros (3 * fs, 16);
%! x(1, :) = net.input;
%! ir = quorvane (x, net.m, net.b, net.a, net.A) * net.output;
%! t = (0:rows (ir) - 1)' / fs;
%! [t500, edc500, fit500] = decay_time (ir, fs, 500);
%! [t4k, edc4k, fit4k] = decay_time (ir, fs, 4000);
%! plot (t, edc500, "b", t, edc4k, "r", t, fit500, "b--", t, fit4k, "r--");
%! ylim ([-80 0]); grid on;
%! xlabel ("time (s)"); ylabel ("energy still to come (dB)");
%! title ("Energy decay in two bands, T20 fits dashed");
%! legend (sprintf ("500 Hz: %.2f s", t500), sprintf ("4 kHz: %.2f s", t4k));
