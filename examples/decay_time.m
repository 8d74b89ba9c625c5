function [t60, edc_db, fit_db] = decay_time(ir, fs, fc)
%DECAY_TIME  Reverberation time of an impulse response, from its decay.
%   [t60, edc_db, fit_db] = decay_time(ir, fs, fc) measures the
%   reverberation time (s) of the impulse response ir, sampled at fs Hz,
%   in the octave band centred at fc Hz (all frequencies when fc is
%   empty). Each column of ir is one response of the same room (one
%   microphone, say); their energies are added, which steadies the
%   estimate where a band holds few resonances.
%
%   edc_db is the energy decay curve: Schroeder's backward integral of the
%   squared response, in dB relative to the total energy. t60 is the T20
%   estimate: a straight line fitted to the curve between -5 and -25 dB,
%   extended to -60 dB. fit_db is that line, on edc_db's time axis.
%   Measure responses long enough to decay well below -25 dB: the
%   integral runs to the end of ir, not to infinity.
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
p = polyfit(t(in_range), edc_db(in_range), 1);   % dB per second, offset
t60 = -60 / p(1);
fit_db = polyval(p, t);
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
