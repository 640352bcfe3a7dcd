// Writes the sample records with .NET's BinaryFormatter and checks files written by
// the game's own serialiser. The classes mirror tests/engine/codec/SampleRecords.h.
//   Sample.exe write FILE         serialise the sample to FILE
//   Sample.exe read FILE          deserialise FILE and compare every field with the sample
//   Sample.exe time FILE COUNT    deserialise FILE's bytes (read once) COUNT times and print the
//                                 best and the median milliseconds of one read
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text.RegularExpressions;

public enum TowerKind { Peashooter = 0, Slow = 1, Cannon = 2, Chain = 5 }

[Serializable] public class GDWeaponMod {
  public int Damage;
  public float Range;
  public GDWeaponMod() {}
  public GDWeaponMod(int d, float r) { Damage = d; Range = r; }
}

[Serializable] public class GDTowerItem {
  public int Id;
  public int Level;
  public float Damage;
  public double Rate;
  public bool Enabled;
  public byte Tier;
  public long Cost;
  public string SpriteKey;
  public string Name;
  public TowerKind Kind;
  public GDWeaponMod Mod;
  public GDWeaponMod Extra;
  public List<int> Upgrades;
  public int[] Slots;
  public List<string> Tags;
}

[Serializable] public class GDBaseItem {
  public int BaseId;
  public string BaseName;
}

[Serializable] public class GDBossItem : GDBaseItem {
  public float Armour;
  public List<float> Phases;
}

[Serializable] public class GDTowerPack {
  public List<GDTowerItem> towerList;
  public List<GDBossItem> bosses;
  public GDWeaponMod[] mods;
  public List<TowerKind> kinds;
  public string Shared1;
  public string Shared2;
  public GDWeaponMod Nothing;
  public List<long> Times;
  public List<bool> Flags;
  public byte[] Bytes;
  public string[] Names;
  public double[] Weights;
  public string NullText;
  public string EmptyText;
  public List<string> MaybeNames;
}

// Maps every assembly but the core library to this program, also inside generic arguments.
sealed class AnyAssemblyBinder : SerializationBinder {
  static readonly string Own = Assembly.GetExecutingAssembly().FullName;
  static readonly Regex UserAssembly = new Regex(@", [^,\[\]]+, Version=[^,\]]+, Culture=[^,\]]+, PublicKeyToken=null");
  public override Type BindToType(string assemblyName, string typeName) {
    string name = UserAssembly.Replace(typeName, ", " + Own);
    string asm = assemblyName.StartsWith("mscorlib") ? assemblyName : Own;
    return Type.GetType(name + ", " + asm, true);
  }
}

static class Program {
  static GDTowerPack MakeSample() {
    var p = new GDTowerPack();
    p.towerList = new List<GDTowerItem>();
    for (int i = 0; i < 5; ++i) {
      var t = new GDTowerItem();
      t.Id = 1000101 + i * 100;
      t.Level = i + 1;
      t.Damage = (float)(1.5f + (float)((float)i * 0.1f));
      t.Rate = 0.25 * (i + 1);
      t.Enabled = i % 2 == 0;
      t.Tier = (byte)(200 + i);
      t.Cost = 5000000000L + i;
      t.SpriteKey = "tower_" + i;
      t.Name = i < 3 ? "Peashooter" : "Cannon";
      t.Kind = i == 4 ? TowerKind.Chain : (TowerKind)(i % 3);
      t.Mod = new GDWeaponMod(i * 3, (float)(2.5f * (float)i));
      if (i == 1) t.Extra = new GDWeaponMod(7, -1.25f);
      t.Upgrades = new List<int>();
      for (int k = 0; k < i; ++k) t.Upgrades.Add(k * 11 - 3);
      t.Slots = new int[] { i, -i, int.MaxValue };
      t.Tags = new List<string>();
      if (i != 2) { t.Tags.Add("fire"); t.Tags.Add("\u00e9\u2713"); t.Tags.Add(""); }
      p.towerList.Add(t);
    }
    var boss = new GDBossItem();
    boss.BaseId = 77;
    boss.BaseName = "Thornback";
    boss.Armour = 0.75f;
    boss.Phases = new List<float> { 1.0f, 0.5f, 0.125f };
    p.bosses = new List<GDBossItem> { boss };
    p.mods = new GDWeaponMod[] { new GDWeaponMod(1, 1.0f), null, null, new GDWeaponMod(2, 2.0f) };
    p.kinds = new List<TowerKind> { TowerKind.Cannon, TowerKind.Slow, TowerKind.Chain };
    p.Shared1 = "shared text";
    p.Shared2 = p.Shared1;
    p.Nothing = null;
    p.Times = new List<long> { -1, 0, long.MaxValue };
    p.Flags = new List<bool> { true, false, true };
    p.Bytes = new byte[] { 0, 1, 255 };
    p.Names = new string[] { "alpha", "beta", "alpha" };
    p.Weights = new double[] { 0.1, -2.5e300 };
    p.NullText = null;
    p.EmptyText = "";
    p.MaybeNames = new List<string> { null, "", "gamma" };
    return p;
  }

  // Compares every public field, lists and arrays element by element; reports the first difference.
  static bool Same(object a, object b, string path, List<string> diffs) {
    if (a == null || b == null) {
      if (a == null && b == null) return true;
      diffs.Add(path + ": " + (a == null ? "null" : a.ToString()) + " != " + (b == null ? "null" : b.ToString()));
      return false;
    }
    if (a.GetType() != b.GetType()) { diffs.Add(path + ": type " + a.GetType() + " != " + b.GetType()); return false; }
    Type t = a.GetType();
    if (t.IsPrimitive || t.IsEnum || t == typeof(string)) {
      if (a.Equals(b)) return true;
      diffs.Add(path + ": " + a + " != " + b);
      return false;
    }
    if (a is IList) {
      var la = (IList)a; var lb = (IList)b;
      if (la.Count != lb.Count) { diffs.Add(path + ": count " + la.Count + " != " + lb.Count); return false; }
      for (int i = 0; i < la.Count; ++i)
        if (!Same(la[i], lb[i], path + "[" + i + "]", diffs)) return false;
      return true;
    }
    foreach (FieldInfo f in t.GetFields(BindingFlags.Public | BindingFlags.Instance))
      if (!Same(f.GetValue(a), f.GetValue(b), path + "." + f.Name, diffs)) return false;
    return true;
  }

  static object Load(string file) {
    var formatter = new BinaryFormatter();
    formatter.Binder = new AnyAssemblyBinder();
    using (var s = File.OpenRead(file)) return formatter.Deserialize(s);
  }

  static int Main(string[] args) {
    if (args.Length >= 2 && args[0] == "write") {
      using (var s = File.Create(args[1])) new BinaryFormatter().Serialize(s, MakeSample());
      return 0;
    }
    if (args.Length >= 2 && args[0] == "read") {
      object got = Load(args[1]);
      var diffs = new List<string>();
      if (!(got is GDTowerPack)) { Console.WriteLine("root is " + got.GetType()); return 1; }
      var pack = (GDTowerPack)got;
      if (!Same(MakeSample(), pack, "GDTowerPack", diffs)) { Console.WriteLine(diffs[0]); return 1; }
      // The shared string arrives as one object.
      if (!Object.ReferenceEquals(pack.Shared1, pack.Shared2)) { Console.WriteLine("Shared1 and Shared2 are two objects"); return 1; }
      Console.WriteLine("OK");
      return 0;
    }
    if (args.Length >= 3 && args[0] == "time") {
      int count = int.Parse(args[2]);
      byte[] bytes = File.ReadAllBytes(args[1]);
      var formatter = new BinaryFormatter();
      formatter.Binder = new AnyAssemblyBinder();
      formatter.Deserialize(new MemoryStream(bytes));  // warm up
      var times = new double[count];
      for (int i = 0; i < count; ++i) {
        var watch = System.Diagnostics.Stopwatch.StartNew();
        formatter.Deserialize(new MemoryStream(bytes));
        times[i] = watch.Elapsed.TotalMilliseconds;
      }
      Array.Sort(times);
      Console.WriteLine(times[0].ToString(System.Globalization.CultureInfo.InvariantCulture) + " " +
                        times[count / 2].ToString(System.Globalization.CultureInfo.InvariantCulture));
      return 0;
    }
    Console.WriteLine("usage: Sample.exe write FILE | read FILE | time FILE COUNT");
    return 2;
  }
}
