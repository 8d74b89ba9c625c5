%% quorvane demo: a 16-line feedback delay network reverberator
% This script designs a feedback delay network (FDN), renders its impulse
% response with quorvane, checks that it decays as designed, reverberates
% a test signal it synthesises itself, and writes WAV files and figures.
%
% Run it in MATLAB or Octave with quorvane and this folder on the path:
%     addpath('/path/to/quorvane');  addpath('/path/to/examples');
%     reverb_demo
% The files go to the folder named by output_dir if that variable exists,
% otherwise to quorvane_demo/ in the current folder. The figures are drawn
% off screen unless show_figures exists and is true.

if ~exist('output_dir', 'var')
  output_dir = fullfile(pwd, 'quorvane_demo');
end
if ~exist('show_figures', 'var')
  show_figures = false;
end
if ~exist(output_dir, 'dir')
  mkdir(output_dir);
end

%% 1. Design the network
% Sixteen delay lines of 20 to 45 ms at 48 kHz: long enough for a dense
% tail, short enough that single echoes are not heard. The target is a
% hall that rings for 2 s at low frequencies and 0.6 s at the top, as air
% and walls absorb high frequencies faster. See design_fdn.m for each
% step: mutually prime delays, an orthogonal (lossless) feedback matrix,
% and one first-order absorption filter per line.
fs = 48000;
L = 16;
t60_dc = 2.0;           % reverberation time at 0 Hz, seconds
t60_nyquist = 0.6;      % reverberation time at fs/2 = 24 kHz, seconds
net = design_fdn(fs, L, [0.020 0.045], t60_dc, t60_nyquist, 2024);
fprintf('delays (samples): %s\n', mat2str(net.m));

%% 2. Render the impulse response
% quorvane returns exactly as many samples as it is given and starts from
% silence, so the input is one impulse followed by as much silence as the
% response should last. Column j of the input feeds line j; each line
% receives the impulse scaled by its input gain.
ir_length = round(1.5 * t60_dc * fs);
x = zeros(ir_length, L);
x(1, :) = net.input;
stopwatch = tic;
Y = quorvane(x, net.m, net.b, net.a, net.A);   % one column per line
ir_seconds = toc(stopwatch);
% Y holds what leaves each line. Two mixes of the lines with different
% signs make a left and a right channel.
ir = Y * net.output;

%% 3. Measure the reverberation time
% decay_time.m integrates the squared response backwards (Schroeder's
% energy decay curve) in an octave band and fits a line between -5 and
% -25 dB. designed_t60.m works out what the absorption filters aim for
% in the same band.
bands = [125 250 500 1000 2000 4000 8000];
measured = zeros(size(bands));
for k = 1:numel(bands)
  measured(k) = decay_time(ir, fs, bands(k));
end
target = designed_t60(net, bands);
fprintf('\nreverberation time per octave band:\n');
fprintf('  %6s  %9s  %9s\n', 'band', 'measured', 'target');
for k = 1:numel(bands)
  fprintf('  %4g Hz  %7.2f s  %7.2f s\n', bands(k), measured(k), target(k));
end

%% 4. Synthesise a dry test signal
% Sounds that show different sides of a reverb: a click (how quickly the
% echoes become dense), a noise burst with an abrupt end (the decay on
% its own), plucked notes (colour and ringing), and a sweep. Then
% silence, so that the tail is rendered too.
rng(1);
dry_seconds = 4;
t = (0:round(dry_seconds * fs) - 1)' / fs;
dry = zeros(size(t));
dry(round(0.1 * fs)) = 0.9;                                 % click
burst = round(0.5 * fs) + (1:round(0.06 * fs));
dry(burst) = 0.4 * (2 * rand(numel(burst), 1) - 1);         % noise burst
notes = [220 261.63 329.63 440];                            % A minor
for k = 1:numel(notes)
  since = t - (1.2 + 0.3 * (k - 1));                        % note onset
  on = since >= 0;
  for h = 1:6                                               % harmonics
    dry(on) = dry(on) + 0.12 / h * sin(2 * pi * h * notes(k) * since(on)) ...
                                 .* exp(-(2 + h) * since(on));
  end
end
sweep = t >= 3 & t < 3.5;
phase = 2 * pi * 200 * 0.5 / log(40) * (40 .^ ((t(sweep) - 3) / 0.5) - 1);
dry(sweep) = dry(sweep) + 0.3 * sin(phase);                 % 200 Hz - 8 kHz
dry = [dry; zeros(round(1.5 * t60_dc * fs), 1)];

%% 5. Reverberate it
% The same network, now fed with the signal: each line gets the signal
% scaled by its input gain. The render is timed three times and the
% fastest counts, as the benchmarks do: other programs on the machine can
% only ever slow a render down. Each render's time includes creating its
% output, one new 16-column matrix, but not handing back the memory of the
% previous render's, which is cleared before the clock starts.
x = dry * net.input;
render_seconds = inf;
for k = 1:3
  clear Y
  stopwatch = tic;
  Y = quorvane(x, net.m, net.b, net.a, net.A);
  render_seconds = min(render_seconds, toc(stopwatch));
end
wet = Y * net.output;
% Mix direct sound and reverberation at a direct-to-reverberant ratio of
% -3 dB, as far back in a hall: the reverb carries twice the energy.
reverb_gain = sqrt(10 ^ (3 / 10) / mean(sum(ir .^ 2, 1)));
mixed = [dry, dry] + reverb_gain * wet;

%% 6. Write WAV files
% 32-bit floating-point files, each scaled to peak at -1 dBFS. Their
% rounding noise lies far below anything audible, so the tail fades into
% the silence of the room it is played in rather than into the file's own
% noise (a 16-bit file puts that at -96 dB, which a tail played loud
% reaches while still audible). BitsPerSample 32 gives a float file in
% both MATLAB and Octave; 24 gives 32-bit integers in Octave 7.
peak = 10 ^ (-1 / 20);
files = struct('name', {'impulse_response.wav', 'dry.wav', 'reverberated.wav'}, ...
               'signal', {ir, dry, mixed});
fprintf('\n');
for k = 1:numel(files)
  file = fullfile(output_dir, files(k).name);
  s = files(k).signal;
  audiowrite(file, peak * s / max(abs(s(:))), fs, 'BitsPerSample', 32);
  fprintf('wrote %s\n', file);
end

%% 7. Draw figures
% Printed to PNG, and drawn off screen unless asked for, so the script
% also runs without a display. Octave's gnuplot toolkit writes PNG through
% cairo itself.
png = '-dpng';
if exist('OCTAVE_VERSION', 'builtin') && strcmp(graphics_toolkit(), 'gnuplot')
  png = '-dpngcairo';
end
page = {'paperunits', 'inches', 'paperposition', [0 0 10 5.6]};
if ~show_figures
  page = [{'visible', 'off'}, page];
end

% The impulse response: sparse early echoes, then a dense tail, whose
% level in dB falls in a straight line, as an exponential decay does.
% The panels are placed by hand rather than by subplot, leaving room for
% each one's axis label and the next one's title in every toolkit.
tall = page;
tall{end} = [0 0 10 8];
h = figure(tall{:});
ir_time = (0:ir_length - 1)' / fs;
axes('position', [0.1 0.73 0.85 0.19]);
plot(ir_time, ir(:, 1), ir_time, ir(:, 2));
ylabel('amplitude');
title('Impulse response of the 16-line network');
legend('left', 'right');
axes('position', [0.1 0.45 0.85 0.18]);
early = ir_time < 0.25;
plot(1000 * ir_time(early), ir(early, 1), 1000 * ir_time(early), ir(early, 2));
xlabel('time (ms)'); ylabel('amplitude');
title('The first 250 ms: single echoes become a dense tail');
% The envelope: the level of both channels in 10 ms frames, and the
% broadband energy decay curve (decay_time.m), both in dB below their
% start.
axes('position', [0.1 0.1 0.85 0.18]);
frame_length = round(0.01 * fs);
frames = floor(ir_length / frame_length);
frame_energy = sum(reshape(sum(ir(1:frames * frame_length, :) .^ 2, 2), frame_length, frames), 1);
envelope_db = 10 * log10(frame_energy / max(frame_energy) + eps);
[~, broadband_edc_db] = decay_time(ir, fs, []);
plot(((1:frames) - 0.5) * frame_length / fs, envelope_db, ir_time, broadband_edc_db);
ylim([-100 0]); grid on;
xlabel('time (s)'); ylabel('level (dB)');
title('Envelope: level in 10 ms frames, and the energy still to come');
legend('10 ms frames (re loudest)', 'energy decay curve (re total)');
file = fullfile(output_dir, 'impulse_response.png');
print(h, png, file);
if ~show_figures, close(h); end
fprintf('wrote %s\n', file);

% Energy decay in three bands: straight lines in dB, steeper at the top.
h = figure(page{:});
shown = [250 2000 8000];
colors = [0 0.45 0.74; 0.85 0.33 0.1; 0.47 0.67 0.19];
labels = cell(1, numel(shown));
edc_db = zeros(ir_length, numel(shown));
fit_db = zeros(ir_length, numel(shown));
for k = 1:numel(shown)
  [rt, edc_db(:, k), fit_db(:, k)] = decay_time(ir, fs, shown(k));
  labels{k} = sprintf('%g Hz: %.2f s (target %.2f s)', shown(k), rt, ...
                      designed_t60(net, shown(k)));
end
hold on;
for k = 1:numel(shown)                   % curves first: they get the legend
  plot(ir_time, edc_db(:, k), 'color', colors(k, :));
end
for k = 1:numel(shown)
  plot(ir_time, fit_db(:, k), '--', 'color', colors(k, :));
end
hold off;
ylim([-80 0]); grid on;
xlabel('time (s)'); ylabel('energy still to come (dB)');
title('Energy decay curves, T20 fits dashed');
legend(labels);
file = fullfile(output_dir, 'energy_decay.png');
print(h, png, file);
if ~show_figures, close(h); end
fprintf('wrote %s\n', file);

% Spectrogram of the reverberated signal (left channel), computed here
% with a short-time Fourier transform so that no toolbox is needed.
frame = 1024; hop = 256;
taper = 0.5 - 0.5 * cos(2 * pi * (0:frame - 1)' / frame);   % Hann window
starts = 1:hop:size(mixed, 1) - frame;
stft = zeros(frame / 2 + 1, numel(starts));
for k = 1:numel(starts)
  spectrum = fft(taper .* mixed(starts(k) + (0:frame - 1), 1));
  stft(:, k) = spectrum(1:frame / 2 + 1);
end
level_db = 20 * log10(abs(stft) / max(abs(stft(:))) + eps);   % 0 dB: the loudest
h = figure(page{:});
axes('position', [0.1 0.14 0.7 0.76]);
imagesc((starts + frame / 2) / fs, (0:frame / 2) * fs / frame / 1000, level_db);
axis xy; ylim([0 20]);
caxis([-90 0]);                          % the top 90 dB: dark is quiet
scale = colorbar();
ylabel(scale, 'level (dB, 0 at the loudest)');
xlabel('time (s)'); ylabel('frequency (kHz)');
title('Spectrogram of the reverberated test signal (90 dB range)');
file = fullfile(output_dir, 'spectrogram.png');
print(h, png, file);
if ~show_figures, close(h); end
fprintf('wrote %s\n', file);

%% 8. Summary
fprintf('\nreverberation time: target %.2f s at 0 Hz and %.2f s at %g kHz\n', ...
        t60_dc, t60_nyquist, fs / 2000);
fprintf('  measured %.2f s at %g Hz (target %.2f s), %.2f s at %g Hz (target %.2f s)\n', ...
        measured(2), bands(2), target(2), measured(end), bands(end), target(end));
fprintf('render time: impulse response (%.1f s, %d lines) %.3f s; ', ...
        ir_length / fs, L, ir_seconds);
fprintf('test signal (%.1f s) %.3f s, %.0f times real time\n', ...
        size(dry, 1) / fs, render_seconds, size(dry, 1) / fs / render_seconds);
fprintf('  %.0f ns per sample of %d lines (fastest of three renders, output included)\n', ...
        render_seconds / size(dry, 1) * 1e9, L);
