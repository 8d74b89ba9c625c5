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
